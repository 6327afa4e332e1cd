// The control bar's icons, by the command ids of its buttons, left to right.
#include "reelbook/resources/controlbar.h"

#include "platform/gui/dlgtemplate.h"
#include "reelbook/resources/icons/bar-addtape.xpm"
#include "reelbook/resources/icons/bar-copy.xpm"
#include "reelbook/resources/icons/bar-cut.xpm"
#include "reelbook/resources/icons/bar-datasearch.xpm"
#include "reelbook/resources/icons/bar-deltape.xpm"
#include "reelbook/resources/icons/bar-edittape.xpm"
#include "reelbook/resources/icons/bar-filter.xpm"
#include "reelbook/resources/icons/bar-fonts.xpm"
#include "reelbook/resources/icons/bar-help.xpm"
#include "reelbook/resources/icons/bar-jamcodes.xpm"
#include "reelbook/resources/icons/bar-multisearch.xpm"
#include "reelbook/resources/icons/bar-new.xpm"
#include "reelbook/resources/icons/bar-open.xpm"
#include "reelbook/resources/icons/bar-pack.xpm"
#include "reelbook/resources/icons/bar-paste.xpm"
#include "reelbook/resources/icons/bar-preview.xpm"
#include "reelbook/resources/icons/bar-print.xpm"
#include "reelbook/resources/icons/bar-songs.xpm"
#include "reelbook/resources/icons/bar-sort.xpm"

namespace {

// One constant table ties the command id of a button to an icon name and a built-in picture, and
// both functions walk it. RegisterControlBarIcons passes the name and picture of each row to the
// platform layer, while ControlBarIconName turns a command id into the name. As both read the same
// rows, a name the lookup returns is one that registration uses. The lookup keeps no state and
// gives the same answer before and after registration.
struct ButtonIcon {
  int commandId;
  const char* name;
  // Points at the string array of an included XPM file, which lives as long as the program, so
  // nothing here has to be freed.
  const char* const* xpm;
};

// A command id should have one row only: the lookup stops at the first match, so a second row for
// 209 would have its picture registered but its name never returned.
constexpr ButtonIcon kButtons[] = {
    {24330, "document-open", bar_open_xpm},                   // Open
    {24329, "document-new", bar_new_xpm},                     // New
    {209, "document-print", bar_print_xpm},                   // Print Tape Label
    {205, "edit-cut", bar_cut_xpm},                           // Cut
    {206, "edit-copy", bar_copy_xpm},                         // Copy
    {207, "edit-paste", bar_paste_xpm},                       // Paste
    {208, "reelbook-edit-tape", bar_edittape_xpm},            // Edit Tape
    {211, "document-print-preview", bar_preview_xpm},         // Preview Tape Label
    {280, "reelbook-song-window", bar_songs_xpm},             // Song Window
    {212, "reelbook-label-fonts", bar_fonts_xpm},             // Label Fonts
    {226, "reelbook-jam-codes", bar_jamcodes_xpm},            // Jam Codes
    {213, "list-add", bar_addtape_xpm},                       // Add Tape
    {214, "edit-delete", bar_deltape_xpm},                    // Delete Tape
    {215, "view-sort-ascending", bar_sort_xpm},               // Sort
    {235, "reelbook-pack", bar_pack_xpm},                     // Pack / Un-Delete
    {4, "reelbook-data-search", bar_datasearch_xpm},          // Data Search
    {233, "reelbook-filter", bar_filter_xpm},                 // Filter
    {234, "reelbook-multi-search", bar_multisearch_xpm},      // Multi-Song Search
    {219, "help-contents", bar_help_xpm},                     // Help Index
};

}  // namespace

void RegisterControlBarIcons() {
  for (const ButtonIcon& button : kButtons) plat::registerIcon(button.name, button.xpm);
}

const char* ControlBarIconName(int commandId) {
  // For 24330 the first row matches and gives "document-open"; for 219 the loop runs on to the
  // last row.
  for (const ButtonIcon& button : kButtons)
    if (button.commandId == commandId) return button.name;
  // An id such as 210 has no row and ends here, so a caller must test the result before using it
  // as a string.
  return nullptr;
}
