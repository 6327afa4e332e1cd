// The main frame's menus, accelerators and command hints.
#include "reelbook/resources/frameresources.h"

#include "platform/gui/accel.h"
#include "platform/gui/menu.h"
#include "platform/gui/strings.h"
#include "reelbook/app/commands.h"

namespace {

using plat::MenuSeparator;

// Describes the main frame's menus, shortcut keys and hint texts as data, and registers them with
// the platform layer. The command id links the three: a menu item and an accelerator with the same
// id trigger the same command, and a hint is stored as a string under that number. There are two
// menus, one for when no catalog is open and a full one, and both end with the Help popup built
// here. RegisterFrameResources files each menu and its accelerator table under the same resource
// id.
plat::PopupDescription helpPopup() {
  return {"&Help",
          {{CM_HELPINDEX, "&Help Index...\tF1"},
           {CM_README, "&Readme File...\tAlt+F1"},
           MenuSeparator,
           {CM_ABOUT, "&About Reelbook...\tCtrl+F1"}},
          true};
}

// While no catalog is open.
plat::MenuDescription noCatalogMenu() {
  // The part of an item's text after the tab only displays a shortcut; the key works through the
  // accelerator table. Alt+F4 has no row in either table, being the window system's usual key for
  // closing a window.
  return {{"&File",
           {{CM_FILEOPEN, "&Open File...\tCtrl+O"},
            {CM_FILENEW, "&New File ...\tCtrl+N"},
            MenuSeparator,
            {CM_EXITAPP, "E&xit Reelbook\tAlt+F4"}}},
          helpPopup()};
}

plat::MenuDescription catalogMenu() {
  // When a shortcut changes, both the text here and the row in frameAccelerators must change. The
  // & marks the letter that picks an item from the keyboard, so it should differ within a popup:
  // in File, "Pre&ferences" uses f because "&Print Tape List" has p.
  return {{"&File",
           {{CM_FILEOPEN, "&Open File...\tCtrl+O"},
            {CM_FILENEW, "&New File...\tCtrl+N"},
            MenuSeparator,
            {CM_EXPORTTEXT, "Export As &Text...\tCtrl+T"},
            {CM_PRINTLIST, "&Print Tape List...\tCtrl+L"},
            MenuSeparator,
            {CM_PERSONALDATA, "Personal &Data...\tAlt+F2"},
            {CM_PREFERENCES, "Pre&ferences...\tAlt+F3"},
            {CM_EXITAPP, "E&xit Reelbook\tAlt+F4"},
            MenuSeparator,
            {CM_NEWINSTANCE, "&Run Another Instance...\tAlt+R"}}},
          {"&Edit",
           {{CM_CUT, "Cu&t\tCtrl+X"},
            {CM_COPY, "&Copy\tCtrl+C"},
            {CM_PASTE, "&Paste\tShift+Ins"},
            MenuSeparator,
            {CM_ADDTAPE, "&Add Tape...\tIns"},
            {CM_DELETETAPE, "&Delete Tape\tDel"},
            {CM_EDITTAPE, "&Edit Tape...\tEnter"},
            MenuSeparator,
            {CM_JAMCODES, "&Jam Codes...\tCtrl+J"}}},
          {"&Label",
           {{CM_PRINTLABEL, "&Print Tape Label...\tCtrl+P"},
            {CM_PREVIEWLABEL, "Pre&view Tape Label...\tCtrl+V"},
            {CM_LABELFONTS, "Select Label &Fonts...\tCtrl+F"}}},
          {"&Tools",
           {{CM_SORTLIST, "&Sort Tape List...\tCtrl+S"},
            {CM_FILTER, "&Filter List Data...\tCtrl+I"},
            MenuSeparator,
            {CM_PACK, "&Pack / Un-Delete...\tCtrl+U"},
            MenuSeparator,
            {CM_DATASEARCH, "&Data Search...\tCtrl+D"},
            {CM_MULTISEARCH, "&Multi-Song Search...\tCtrl+H"}}},
          {"&Window",
           {{CM_SONGWINDOW, "Open &Song Window\tShift + !"},
            {CM_REFRESHSONGS, "&Refresh Song Window\tShift + ?"},
            MenuSeparator,
            {CM_MINIMIZEALL, "Minimize &all windows\tCtrl+PgDn"},
            {CM_MINIMIZECHILDREN, "&Minimize child windows\tAlt+PgDn"},
            {CM_CLOSECHILDREN, "&Close child windows\tCtrl+End"},
            MenuSeparator,
            {CM_WELCOMESCREEN, "&Welcome Screen...\tCtrl+W"}}},
          helpPopup()};
}

// With FVIRTKEY the key is a virtual-key code, and for letters that is the capital's character
// code. A small letter would name another key: 'p' is 112, the code of VK_F1.
constexpr unsigned VC = FVIRTKEY | FCONTROL;
constexpr unsigned VA = FVIRTKEY | FALT;

std::vector<plat::Accelerator> frameAccelerators() {
  // Rows with FVIRTKEY match a key together with its modifiers, so Ins adds a tape while Shift+Ins
  // pastes, and F1 has three meanings: alone, with Alt and with Ctrl. The rows with flags 0 match
  // a typed character instead: 13 is the carriage return that Enter sends, and '?' and '!' work
  // wherever the keyboard layout has them. VK_F1 + 2 is F3 and VK_F1 + 1 is F2, as the function
  // keys are numbered in sequence; VK_NEXT is Page Down.
  return {
      {FVIRTKEY, VK_F1, CM_HELPINDEX},
      {VC, 'P', CM_PRINTLABEL},
      {VC, 'V', CM_PREVIEWLABEL},
      {VC, 'F', CM_LABELFONTS},
      {VC, 'X', CM_CUT},
      {VC, 'C', CM_COPY},
      {FVIRTKEY | FSHIFT, VK_INSERT, CM_PASTE},
      {FVIRTKEY, VK_INSERT, CM_ADDTAPE},
      {FVIRTKEY, VK_DELETE, CM_DELETETAPE},
      {0, 13, CM_EDITTAPE},
      {VC, 'J', CM_JAMCODES},
      {VA, VK_F1, CM_README},
      {VC, VK_F1, CM_ABOUT},
      {VC, 'O', CM_FILEOPEN},
      {VC, 'N', CM_FILENEW},
      {VC, 'W', CM_WELCOMESCREEN},
      {VC, 'S', CM_SORTLIST},
      {VC, 'D', CM_DATASEARCH},
      {VC, 'H', CM_MULTISEARCH},
      {VC, VK_NEXT, CM_MINIMIZEALL},
      {VC, VK_END, CM_CLOSECHILDREN},
      {VA, VK_NEXT, CM_MINIMIZECHILDREN},
      {VA, 'R', CM_NEWINSTANCE},
      {VC, 'T', CM_EXPORTTEXT},
      {VA, VK_F1 + 2, CM_PREFERENCES},
      {VA, VK_F1 + 1, CM_PERSONALDATA},
      {VC, 'L', CM_PRINTLIST},
      {0, '?', CM_REFRESHSONGS},
      {VC, 'I', CM_FILTER},
      {0, '!', CM_SONGWINDOW},
      {VC, 'U', CM_PACK},
  };
}

// Nothing loads it; it is registered as the resources held it.
std::vector<plat::Accelerator> noCatalogAccelerators() {
  // The five rows use the same keys as frameAccelerators for the same commands, so a change to one
  // of them belongs in both places.
  return {{VC, 'O', CM_FILEOPEN},
          {VC, 'N', CM_FILENEW},
          {FVIRTKEY, VK_F1, CM_HELPINDEX},
          {VA, VK_F1, CM_README},
          {VC, VK_F1, CM_ABOUT}};
}

struct Hint {
  unsigned id;
  const char* text;
};

// The ids are written as numbers, not as CM_ names, so renumbering a command does not carry over
// to this table. They are the numbers the control bar uses too: 208 is its Edit Tape button and
// has the hint for editing the selected tape here.
constexpr Hint kHints[] = {
    {3, "Display opening Reelbook welcome (bitmap) screen"},
    {4, "Search for tapes by matching data fields"},
    {6, "View Reelbook Readme file"},
    {204, "Close and exit Reelbook application"},
    {205, "Delete the current tape and place it in the clipboard"},
    {206, "Place a copy of the current tape into the clipboard"},
    {207, "Paste a tape from the clipboard into the current file"},
    {208, "Edit data for the currently selected tape"},
    {209, "Print a label for the currently selected tape"},
    {210, "Print the current file as a tape list"},
    {211, "Open the label preview window with the currently selected tape"},
    {212, "Select fonts for the current tape"},
    {213, "Add a new tape to the currrent file"},
    {214, "Delete the currently selected tape"},
    {215, "Sort the current tape list"},
    {219, "Open Reelbook on-line help"},
    {225, "Edit current file's personal data (name, address, etc...)"},
    {226, "Edit jam code properties"},
    {233, "Filter main tape list window data"},
    {234, "Search for occurances of one or more songs"},
    {235, "Delete tapes marked for deletion or Un-Delete tapes marked for deletion"},
    {276, "Export current file as ASCII text to a file and/or the Windows clipboard"},
    {279, "Edit Reelbook user settings and user preferences "},
    {280, "Open or close the song window"},
    {312, "Close all child windows and dialogs"},
    {313, "Update song window contents"},
    {314, "Minimize all child windows and dialogs"},
    {315, "Minimize all Reelbook windows and dialogs"},
    {339, "Run another instance of Reelbook"},
    {400, "Convert && import a Qdeck (DOS) data file"},
    {401, "Convert & import a Spoolbox 1.2 data file"},
    {24329, "Create a new Reelbook file"},
    {24330, "Open an existing Reelbook file"},
};

}  // namespace

// IDM_CATALOG and IDM_NOCATALOG each serve twice, once as a menu id and once as the id of an
// accelerator table; the two kinds go through different register functions.
void RegisterFrameResources() {
  plat::registerMenu(IDM_NOCATALOG, noCatalogMenu());
  plat::registerMenu(IDM_CATALOG, catalogMenu());
  plat::registerAccelerators(IDM_CATALOG, frameAccelerators());
  plat::registerAccelerators(IDM_NOCATALOG, noCatalogAccelerators());
  // The command id doubles as the string id, so the hint for a command can be fetched by its
  // number alone, without a second table.
  for (const Hint& hint : kHints) plat::registerString(hint.id, hint.text);
}
