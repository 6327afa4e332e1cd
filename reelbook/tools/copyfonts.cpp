// The copy of label fonts into many tapes: its dialog and its run.
#include "reelbook/tools/copyfonts.h"

#include <cstring>
#include <set>
#include <string>

#include "platform/core/fieldtext.h"
#include "platform/core/text1252.h"
#include "platform/gui/buttons.h"
#include "platform/gui/controls.h"
#include "platform/gui/msgbox.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/progress.h"
#include "reelbook/app/progressrun.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/app/tapefuncs.h"

// CopyFontsToTapes sets these two switches from its check boxes at the start of a run and hands
// them to ApplyLabelFonts for each tape that qualifies. The constructor puts both back to 1, so a
// choice made in one dialog does not reach the next.
std::int16_t CopyFontSizes = 1;
std::int16_t CopyFontFaces = 1;

namespace {

constexpr std::size_t kArtistChars = 20;

// The artist as the comparison sees it: right-trimmed, without touching the record.
std::string trimmedArtist(const TAPE& tape) {
  // The buffer is one byte longer than the field and starts zeroed, so the copy is terminated even
  // when the artist fills the whole field. SHORTNAME works on this copy, which is what keeps the
  // padding in the record.
  char artist[sizeof tape.artist + 1] = "";
  std::memcpy(artist, tape.artist, sizeof tape.artist);
  SHORTNAME(artist, sizeof tape.artist);
  return plat::fieldText(artist, sizeof tape.artist);
}

bool readRecord(TAPE& tape, std::int16_t record) {
  // The number and the preferences go in as locals, so whatever READTAPE does with them, the
  // caller's loop counter and the global LabelPrefs keep their values.
  std::int16_t number = record;
  LABELPREFS prefs = LabelPrefs;
  return READTAPE(CatalogPath.c_str(), tape, number, prefs) != 0;
}

}  // namespace

std::int16_t ApplyLabelFonts(TAPE& tape, const rbLOGFONT* source, std::int16_t dateSetFrontSize,
                             std::int16_t locationSpineSize, const bool fields[6],
                             std::int16_t copySizes, std::int16_t copyFaces) {
  if (!copySizes && !copyFaces) return 0;
  for (int slot = 0; slot < 6; ++slot) {
    if (!fields[slot]) continue;
    // Both switches on copies the whole font record, so attributes other than height and face name
    // come along too. With only sizes on and only slot 1 chosen, the tape gets a new lfHeight in
    // slot 1 and a new locationSpineSize, and every other slot stays as it was.
    if (copySizes && copyFaces)
      std::memcpy(&tape.fonts[slot], &source[slot], sizeof(rbLOGFONT));
    else if (copySizes)
      tape.fonts[slot].lfHeight = source[slot].lfHeight;
    else
      std::memcpy(tape.fonts[slot].lfFaceName, source[slot].lfFaceName, sizeof source[slot].lfFaceName);
    if (copySizes && slot == 0) tape.dateSetFrontSize = dateSetFrontSize;
    if (copySizes && slot == 1) tape.locationSpineSize = locationSpineSize;
  }
  // A result of 1 is what makes CopyFontsToTapes write the record back and count it.
  return 1;
}

DefaultFontDialog::DefaultFontDialog(TWindow* parent, int resourceId, std::int16_t record,
                                     const rbLOGFONT* fonts, std::int16_t dateSetFrontSize,
                                     std::int16_t locationSpineSize)
    : TDialog(parent, resourceId),
      recordNumber(record),
      sourceFrontSize(dateSetFrontSize),
      sourceSpineSize(locationSpineSize) {
  // The size is that of the six-element member, so the caller's array must hold at least six
  // fonts. The copy also frees the dialog from the caller's array for the rest of its life.
  std::memcpy(sourceFonts, fonts, sizeof sourceFonts);
  CopyFontSizes = 1;
  CopyFontFaces = 1;
  OnCommand(IDC_ALL, [this] { ArtistMode(true); });
  OnCommand(IDC_SELECTEDARTIST, [this] { ArtistMode(false); });
  OnCommand(IDC_COPY, [this] { CopyFontsToTapes(); });
  OnCommand(IDC_HELP, [this] { ShowDialogHelp(this, HELP_CONTEXT); });
}

const char* DefaultFontDialog::GetClassName() const { return "DefaultFontDialog"; }

void DefaultFontDialog::ArtistMode(bool all) {
  // This flag, not the radio buttons, is what CopyFontsToTapes tests, so it has to change together
  // with the visibility of the artist box.
  allArtists = all ? 1 : 0;
  if (TWindow* artist = ChildWithId(IDC_ARTIST)) artist->Show(all ? SW_HIDE : SW_SHOW);
}

void DefaultFontDialog::EvInitDialog() {
  ShowWaitDialog("Reading Font Data");
  // allArtists starts at 0, so the selected-artist button has to be the one checked here;
  // otherwise the screen and the copy would disagree until the first click.
  CheckDlgButton(IDC_SELECTEDARTIST, BST_CHECKED);
  CheckDlgButton(IDC_ALL, BST_UNCHECKED);
  for (int id : FormatBoxes) CheckDlgButton(id, BST_CHECKED);
  for (int slot = 0; slot < 6; ++slot) CheckDlgButton(IDC_FIRSTFIELD + slot, BST_CHECKED);
  CheckDlgButton(IDC_COPYSIZES, BST_CHECKED);
  CheckDlgButton(IDC_COPYFACES, BST_CHECKED);
  CheckDlgButton(IDC_VERIFY, BST_UNCHECKED);

  // Every distinct artist of the file, deleted tapes included.
  auto* artists = ControlWithId<TComboBox>(IDC_ARTIST);
  std::set<std::string> seen;
  // Tapes start at record 1. An unreadable record ends the scan, and the artists gathered so far
  // stay in the list.
  for (std::int16_t n = 1; n < RecordCount; ++n) {
    if (!readRecord(buffer, n)) break;
    const std::string artist = trimmedArtist(buffer);
    if (!artist.empty() && seen.insert(artist).second && artists) artists->AddString(artist.c_str());
    PumpOneMessage(0);
    // Handling a message can take the dialog's window away, so the loop looks for the widget after
    // each pump before it goes on to another record.
    if (!widget()) break;
  }
  // Preselects the artist of the current tape. The number is checked against the same range as the
  // scan, so a dialog opened without a valid current record simply starts with no selection.
  if (artists && recordNumber > 0 && recordNumber < RecordCount && readRecord(buffer, recordNumber)) {
    const int index = artists->FindExactString(-1, trimmedArtist(buffer).c_str());
    if (index >= 0) artists->SetSelIndex(index);
  }
  CloseWaitDialog();
}

void DefaultFontDialog::CopyFontsToTapes() {
  std::string letters;
  // Boxes and letters are paired by index. With the first and fourth boxes checked, letters
  // becomes "C8", and a tape whose code is "8" is found in it at position 1.
  for (int i = 0; i < 6; ++i)
    if (IsDlgButtonChecked(FormatBoxes[i]) == BST_CHECKED) letters += FormatLetters[i];
  const bool verify = IsDlgButtonChecked(IDC_VERIFY) == BST_CHECKED;
  bool fields[6];
  for (int slot = 0; slot < 6; ++slot) fields[slot] = IsDlgButtonChecked(IDC_FIRSTFIELD + slot) == BST_CHECKED;
  CopyFontSizes = IsDlgButtonChecked(IDC_COPYSIZES) == BST_CHECKED ? 1 : 0;
  CopyFontFaces = IsDlgButtonChecked(IDC_COPYFACES) == BST_CHECKED ? 1 : 0;

  char typed[kArtistChars + 1] = "";
  GetDlgItemText(IDC_ARTIST, typed, sizeof typed);
  // The typed name gets the same trimming as the names from the records, because the two are
  // compared for exact equality below.
  SHORTNAME(typed, kArtistChars);
  const std::string artist = plat::fieldText(typed, kArtistChars);
  recordsChanged = 0;
  std::string failure;

  {
    // The run lives in its own block, so it is destroyed before the result message is put up.
    ProgressRunSetup setup;
    setup.parent = MainWindowHandle;
    setup.message = "Copying Fonts...";
    setup.cancelFlag = &cancelFlag;
    setup.setsBusy = false;
    setup.question = "Abort Font Conversion?";
    setup.questionCaption = "Reelbook - Verify";
    setup.questionOwner = this;
    ProgressRun run(setup, static_cast<std::uint32_t>(RecordCount));
    for (std::int16_t n = 1; n < RecordCount; ++n) {
      if (!readRecord(buffer, n)) {
        failure = "Unable to read the tape from the file: ";
        break;
      }
      const std::string code = plat::fieldText(buffer.formatCode, sizeof buffer.formatCode);
      const bool qualifies =
          (allArtists || trimmedArtist(buffer) == artist) && letters.find(code) != std::string::npos;
      if (qualifies) {
        bool skip = false;
        if (verify) {
          const int answer = MessageBox(this, "Verify Please", "Reelbook - Font Change Verify",
                                        MB_YESNOCANCEL | MB_ICONQUESTION);
          // Cancel leaves the whole loop, while any other answer but Yes only skips this tape.
          // Records written before a cancel stay written; nothing is rolled back.
          if (answer == IDCANCEL) break;
          skip = answer != IDYES;
        }
        if (!skip && ApplyLabelFonts(buffer, sourceFonts, sourceFrontSize, sourceSpineSize, fields,
                                     CopyFontSizes, CopyFontFaces)) {
          // Local copies again, so WRITETAPE cannot disturb the loop counter or LabelPrefs.
          std::int16_t number = n;
          LABELPREFS prefs = LabelPrefs;
          if (!WRITETAPE(CatalogPath.c_str(), buffer, number, prefs)) {
            failure = "Unable to write to the file: ";
            break;
          }
          // Counted only after a successful write, so the number shown after a failure is the
          // number of tapes really rewritten.
          ++recordsChanged;
          changedRecords.push_back(n);
        }
      }
      // A false result from Step ends the copy without setting failure, so the message below
      // reports what was changed up to then.
      if (!run.Step(static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(RecordCount))) break;
    }
  }

  if (!failure.empty()) {
    if (UseBeeps) MessageBeep(0);
    const std::string text = failure + plat::utf8ToCp1252(CatalogPath) +
                             "  The copy stopped there; " + std::to_string(recordsChanged) +
                             " tapes had been changed.";
    MessageBox(this, text.c_str(), "Reelbook File Error", MB_OK | MB_ICONSTOP);
  } else if (recordsChanged > 0) {
    MessageBox(this, ("Records Changed: " + std::to_string(recordsChanged)).c_str(), "Reelbook",
               MB_OK | MB_ICONINFORMATION);
  } else {
    if (UseBeeps) MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(this, "No tapes matching search\n\rcriteria were found.", "Reelbook",
               MB_OK | MB_ICONEXCLAMATION);
  }
  // The progress dialog may have used the frame's caption.
  if (MainFrame) SetCatalogCaption();
}
