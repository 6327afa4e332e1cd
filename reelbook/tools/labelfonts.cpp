// The label fonts dialog: its combos, its reload and save, the defaults and
// the font groups, and the frame's side of it.
#include "reelbook/tools/labelfonts.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/fieldtext.h"
#include "platform/core/text1252.h"
#include "platform/gui/controls.h"
#include "platform/gui/edit.h"
#include "platform/gui/font.h"
#include "platform/gui/msgbox.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/addtapedlg.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/preview.h"
#include "reelbook/app/progress.h"
#include "reelbook/app/progressrun.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/app/tapefuncs.h"
#include "reelbook/tools/copyfonts.h"
#include "reelbook/tools/filterdialog.h"

namespace {

constexpr char kDataChangeAlert[] = "Reelbook - Data Change Alert:";
constexpr int kFaceChars = 31;
// Indexed by the combo's position in FaceCombos, giving the slot in the record's fonts array:
// combo 2 edits fonts[5], combo 3 fonts[2]. valuesOf and putValues both go through this table, so
// a changed entry moves the face for reading and writing alike.
constexpr int kFaceSlots[6] = {0, 1, 5, 2, 4, 3};  // the slot of each face combo

// The width comes from the array type, so a record field filled to its last byte without a
// terminator is still read within its bounds.
template <std::size_t N>
std::string textOf(const char (&field)[N]) {
  return plat::fieldText(field, N);
}

// The sizes a size combo offers: 4 to 20, then 22 to 98 in steps of 2.
std::vector<int> sizeList() {
  // That makes 17 sizes up to 20 and 39 above it, 56 in all. ShowSize adds an odd size for a tape
  // that needs one.
  std::vector<int> sizes;
  for (int s = 4; s <= 20; ++s) sizes.push_back(s);
  for (int s = 22; s <= 98; s += 2) sizes.push_back(s);
  return sizes;
}

// Works for TAPE and FONTGROUP, which name these members alike. The sizes stand in the order of
// SizeCombos: two of them, at 0 and 3, are separate members of the record, and the other six are
// lfHeight values in the slot order of kFaceSlots.
template <class Record>
LabelFontValues valuesOf(const Record& r) {
  LabelFontValues v;
  for (int i = 0; i < 6; ++i) v.faces[i] = plat::fieldText(r.fonts[kFaceSlots[i]].lfFaceName, 32);
  const std::int16_t sizes[8] = {r.dateSetFrontSize,   r.fonts[0].lfHeight, r.fonts[1].lfHeight,
                                 r.locationSpineSize,  r.fonts[5].lfHeight, r.fonts[2].lfHeight,
                                 r.fonts[4].lfHeight,  r.fonts[3].lfHeight};
  std::copy(std::begin(sizes), std::end(sizes), v.sizes);
  return v;
}

// The reverse of valuesOf. The two size orders must stay the same, or a load followed by a save
// would swap sizes between fonts.
template <class Record>
void putValues(const LabelFontValues& v, Record& r) {
  for (int i = 0; i < 6; ++i) {
    // Cut to 31 characters, so the 32 bytes zeroed below always end in a terminator, and a short
    // face leaves nothing of a longer old one behind.
    const std::string face = v.faces[i].substr(0, kFaceChars);
    char* target = r.fonts[kFaceSlots[i]].lfFaceName;
    std::memset(target, 0, 32);
    std::memcpy(target, face.data(), face.size());
  }
  r.dateSetFrontSize = v.sizes[0];
  r.fonts[0].lfHeight = v.sizes[1];
  r.fonts[1].lfHeight = v.sizes[2];
  r.locationSpineSize = v.sizes[3];
  r.fonts[5].lfHeight = v.sizes[4];
  r.fonts[2].lfHeight = v.sizes[5];
  r.fonts[4].lfHeight = v.sizes[6];
  r.fonts[3].lfHeight = v.sizes[7];
}


std::string shortDateOf(TAPE& tape) {
  char date[32] = "";
  tape.ShortDate(date, DateSeparator);
  return date;
}

void fileErrorBox(TWindow* owner, const std::string& text) {
  if (UseBeeps) MessageBeep(0);
  MessageBox(owner, text.c_str(), "Reelbook File Error", MB_OK | MB_ICONSTOP);
}

// The catalog path is held in UTF-8 and converted here for message texts; file calls take
// CatalogPath itself.
std::string shownPath() { return plat::utf8ToCp1252(CatalogPath); }

}  // namespace

LabelFontValues LabelFontValuesOf(const TAPE& tape) { return valuesOf(tape); }

// Replaces two sizes that are unset (below 2) by ones derived from the other fonts: with fonts[1]
// at height 24 the spine size shows as 12, and the date's front size takes the height of fonts[0].
// The tape itself is not changed; the derived sizes reach it when the combos are next written to a
// tape.
LabelFontValues ValuesToShow(const TAPE& tape) {
  LabelFontValues v = valuesOf(tape);
  if (tape.locationSpineSize < 2) v.sizes[3] = static_cast<std::int16_t>(tape.fonts[1].lfHeight / 2);
  if (tape.dateSetFrontSize < 2) v.sizes[0] = tape.fonts[0].lfHeight;
  return v;
}
LabelFontValues LabelFontValuesOf(const FONTGROUP& group) { return valuesOf(group); }
void PutLabelFontValues(const LabelFontValues& values, TAPE& tape) { putValues(values, tape); }
void PutLabelFontValues(const LabelFontValues& values, FONTGROUP& group) { putValues(values, group); }

DarIde_RBFonts::DarIde_RBFonts(TWindow* parent, int resourceId) : TDialog(parent, resourceId) {
  // The lambda takes i by value, as it runs long after the loop has ended.
  for (int i = 0; i < 6; ++i) OnNotify(FaceCombos[i], CBN_SELCHANGE, [this, i] { FaceChosen(i); });
  OnNotify(IDC_GROUPS, CBN_SELCHANGE, [this] { SelectFontGroup(); });
  OnCommand(IDC_CLOSE, [this] { CloseFontsDialog(); });
  OnCommand(IDC_SAVE, [this] { SaveFontsToTape(); });
  OnCommand(IDC_PREVIEW, [this] { PreviewFonts(); });
  OnCommand(IDC_COPY, [this] { RunCopyFonts(); });
  OnCommand(IDC_ADDGROUP, [this] { AddFontGroup(); });
  OnCommand(IDC_SAVEGROUP, [this] { SaveFontGroup(); });
  OnCommand(IDC_EDITGROUP, [this] { RenameFontGroup(); });
  OnCommand(IDC_DELETEGROUP, [this] { DeleteFontGroup(); });
  OnCommand(IDC_GETDEFAULT, [this] { GetDefaultFonts(); });
  OnCommand(IDC_MAKEDEFAULT, [this] { MakeDefaultFonts(); });
  OnCommand(IDC_RESETDEFAULT, [this] { ResetDefaultFonts(); });
  OnCommand(IDC_HELP, [this] { ShowDialogHelp(this, HELP_CONTEXT); });
  // From here on CurrentTapeChanged is the way news of another current tape arrives; the
  // destructor ends the subscription.
  FollowCurrentTape(*this, Order::Editor);
}

DarIde_RBFonts::~DarIde_RBFonts() {
  dropResponseTable();
  StopFollowingCurrentTape(*this);
  // The shared state is cleared only by the dialog it belongs to, so deleting any other instance
  // leaves the registered window and its face list alone.
  if (LabelFontsWindow == this) {
    LabelFontsWindow = nullptr;
    LabelFontsOpen = 0;
    FontFaceList.clear();
  }
}

const char* DarIde_RBFonts::GetClassName() const { return "DarIde_RBFonts"; }

// Fills the combos and shows the current tape's fonts, but takes no snapshot and names no shown
// tape. ReloadForCurrentTape does both, so until it runs there is no tape that Save could write
// to.
void DarIde_RBFonts::EvInitDialog() {
  LabelFontsOpen = 1;
  sampleFont_.reset();
  SetWindowIcon("FONTS");
  {
    BusyScope busy;
    // The installed faces, one waiting message let through after each.
    const std::vector<std::string> families = plat::installedFontFamilies();
    FontFaceList.clear();
    for (const std::string& face : families) {
      for (int id : FaceCombos)
        if (auto* combo = ControlWithId<TComboBox>(id)) combo->AddString(face.c_str());
      FontFaceList.add(face);
      PumpOneMessage(0);
      // A message let through may have closed the window. Its controls would be gone then, so the
      // filling stops at once.
      if (!widget()) return;
    }
    const std::vector<int> sizes = sizeList();
    for (int id : SizeCombos)
      if (auto* combo = ControlWithId<TComboBox>(id))
        for (int s : sizes) combo->AddString(std::to_string(s).c_str());
    ShowValues(ValuesToShow(CurrentTape));
  }
  LoadFontGroupNames();
}

// Puts the fonts shown into CurrentTape in memory, without a question and without writing the
// file. DeleteLabelFontsWindow calls it directly for this effect, while the combos still exist to
// be read.
bool DarIde_RBFonts::CanClose() {
  sampleFont_.reset();
  FontsToCurrentTape();
  FontFaceList.clear();
  LabelFontsOpen = 0;
  return true;
}

// A tape that is gone leaves the combos as they are but takes away the record they could be saved
// to; any other change loads the combos anew.
void DarIde_RBFonts::CurrentTapeChanged(Change change) {
  if (!LabelFontsOpen || !widget()) return;
  if (change == Change::Gone)
    ForgetShownTape();
  else
    ReloadForCurrentTape();
}

void DarIde_RBFonts::CmCancel() { CloseFontsDialog(); }

// --- the combos --------------------------------------------------------------------

void DarIde_RBFonts::ShowFace(int id, const std::string& face) {
  auto* combo = ControlWithId<TComboBox>(id);
  if (!combo) return;
  const auto extra = extraItems_.find(id);
  // The old extra entry goes before the new face is looked up, because deleting an entry shifts
  // the indexes behind it.
  if (extra != extraItems_.end()) {
    const int at = combo->FindExactString(-1, extra->second.c_str());
    if (at >= 0) combo->DeleteString(at);
    extraItems_.erase(extra);
  }
  if (face.empty()) {
    // An empty face shows as no selection, which ReadFace turns back into an empty face.
    combo->SetSelIndex(-1);
    return;
  }
  int index = combo->FindExactString(-1, face.c_str());
  if (index < 0) {
    index = combo->AddString(face.c_str());
    extraItems_[id] = face;
  }
  combo->SetSelIndex(index);
}

// Works as ShowFace does, with one extra entry per combo, but finds the place for the entry by
// number. Size 21 goes in before 22, at index 17; size 0 goes in before 4, at index 0; size 100
// finds no larger entry and goes to the end.
void DarIde_RBFonts::ShowSize(int id, std::int16_t size) {
  auto* combo = ControlWithId<TComboBox>(id);
  if (!combo) return;
  const auto extra = extraItems_.find(id);
  if (extra != extraItems_.end()) {
    const int at = combo->FindExactString(-1, extra->second.c_str());
    if (at >= 0) combo->DeleteString(at);
    extraItems_.erase(extra);
  }
  const std::string text = std::to_string(size);
  int index = combo->FindExactString(-1, text.c_str());
  if (index < 0) {
    // In its place among the sizes, so the list stays in order.
    index = combo->GetCount();
    char item[16];
    for (int i = 0; i < combo->GetCount(); ++i) {
      combo->GetString(item, i, sizeof item);
      if (std::atoi(item) > size) {
        index = i;
        break;
      }
    }
    index = combo->InsertString(text.c_str(), index);
    extraItems_[id] = text;
  }
  combo->SetSelIndex(index);
}

std::string DarIde_RBFonts::ReadFace(int id) const {
  auto* combo = ControlWithId<TComboBox>(id);
  if (!combo || combo->GetSelIndex() < 0) return {};
  char face[kFaceChars + 1] = "";
  combo->GetString(face, combo->GetSelIndex(), sizeof face);
  return face;
}

// Without a selection the size is 0, which ValuesToShow treats as unset for the two sizes it
// derives. The clamp keeps a number too large for 16 bits from wrapping round to another size.
std::int16_t DarIde_RBFonts::ReadSize(int id) const {
  auto* combo = ControlWithId<TComboBox>(id);
  if (!combo || combo->GetSelIndex() < 0) return 0;
  char text[16] = "";
  combo->GetString(text, combo->GetSelIndex(), sizeof text);
  const long size = std::strtol(text, nullptr, 10);
  return static_cast<std::int16_t>(std::clamp<long>(size, std::numeric_limits<std::int16_t>::min(),
                                                    std::numeric_limits<std::int16_t>::max()));
}

LabelFontValues DarIde_RBFonts::ShownValues() const {
  LabelFontValues v;
  for (int i = 0; i < 6; ++i) v.faces[i] = ReadFace(FaceCombos[i]);
  for (int i = 0; i < 8; ++i) v.sizes[i] = ReadSize(SizeCombos[i]);
  return v;
}

void DarIde_RBFonts::ShowValues(const LabelFontValues& values) {
  for (int i = 0; i < 6; ++i) ShowFace(FaceCombos[i], values.faces[i]);
  for (int i = 0; i < 8; ++i) ShowSize(SizeCombos[i], values.sizes[i]);
}

// Compares the combos with the last snapshot, not with the tape or the file. A font changed and
// then set back therefore counts as unchanged.
std::int16_t DarIde_RBFonts::HaveFontsChanged() const {
  const LabelFontValues now = ShownValues();
  for (int i = 0; i < 6; ++i)
    if (now.faces[i] != snapshot_.faces[i]) return 1;
  return std::equal(std::begin(now.sizes), std::end(now.sizes), std::begin(snapshot_.sizes)) ? 0 : 1;
}

// Changes the tape in memory only; WriteFontsToRecord is what reaches the file.
void DarIde_RBFonts::FontsToCurrentTape() { FontsToTape(CurrentTape); }
void DarIde_RBFonts::FontsToTape(TAPE& tape) const { PutLabelFontValues(ShownValues(), tape); }
// Makes what the combos show now the state that later changes are measured against. It is read
// back from the combos, so both sides of the comparison have passed through ReadFace and ReadSize.
void DarIde_RBFonts::SnapshotFonts() { snapshot_ = ShownValues(); }

// --- samples -------------------------------------------------------------------------

void DarIde_RBFonts::ShowFontSample(const char* face, const char* text) {
  // The dialog keeps the font in a member because the sample control goes on drawing with it after
  // this method returns.
  sampleFont_ = std::make_unique<TFont>(face, 32, FW_DONTCARE, false, false, 0, DEFAULT_CHARSET);
  if (TWindow* sample = ChildWithId(IDC_SAMPLE)) sample->SetFont(*sampleFont_);
  // With no text to show, such as a tape without a comment, the sample shows the name of the face
  // itself.
  SetDlgItemText(IDC_SAMPLE, text && *text ? text : face);
  if (auto* sample = ControlWithId<TEdit>(IDC_SAMPLE)) sample->SetSelection(0, 0);
}

// The index is the combo's position, not the font slot. Each combo is sampled with the text of the
// current tape its font is for, so the cases must follow the order of FaceCombos. Reloading and
// choosing a group pass 2, which samples the artist.
void DarIde_RBFonts::FaceChosen(int index) {
  char buffer[128] = "";
  std::string text;
  switch (index) {
    case 0:
      text = LabelPrefs.useWeekdayNames ? CurrentTape.LongDate(buffer) : shortDateOf(CurrentTape);
      break;
    case 1: text = textOf(CurrentTape.location); break;
    case 2: text = textOf(CurrentTape.artist); break;
    case 3: text = textOf(CurrentTape.songs[0].title); break;
    case 4: text = CurrentTape.Source(buffer); break;
    default: text = textOf(CurrentTape.comment1); break;
  }
  ShowFontSample(ReadFace(FaceCombos[index]).c_str(), text.c_str());
}

// --- the tape shown ------------------------------------------------------------------

void DarIde_RBFonts::ForgetShownTape() { shownValid = false; }

// The record number alone is not enough: another catalog may have been opened since, in which the
// same number is a different tape. The range accepted is 1 to RecordCount - 1.
bool DarIde_RBFonts::ShownTapeSavable() const {
  return shownValid && CatalogOpen && shownCatalog == CatalogPath && shownRecord > 0 &&
         shownRecord < RecordCount;
}

// Asks with the artist and date remembered at the last reload, since CurrentTape may already hold
// the next tape while the combos still show the fonts of the old one. For the same reason the
// write goes to shownRecord and not to CurrentRecord.
void DarIde_RBFonts::OfferToSaveShown() {
  if (!ShownTapeSavable()) return;
  BusyScope busy;
  if (UseBeeps) MessageBeep(0);
  const std::string question = "Save changes to " + shownArtist + " " + shownDate + "?";
  if (MessageBox(this, question.c_str(), kDataChangeAlert, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  WriteFontsToRecord(shownRecord, shownLine);
}

// Reads the record fresh from the file, replaces its fonts and sizes and writes it back, so that
// unsaved edits to other fields of CurrentTape do not slip into the file. False means the fonts
// were not saved and the user has been told.
bool DarIde_RBFonts::WriteFontsToRecord(std::int16_t record, int lineHint) {
  TAPE tape;
  std::int16_t number = record;
  // The file calls get a copy of the preferences, and number is set again before each of them, so
  // nothing they put into these arguments reaches LabelPrefs or the next call.
  LABELPREFS prefs = LabelPrefs;
  if (!READTAPE(CatalogPath.c_str(), tape, number, prefs)) {
    fileErrorBox(this, "Unable to read the tape from the file: " + shownPath() +
                           "  The label fonts were not saved.");
    return false;
  }
  FontsToTape(tape);
  number = record;
  if (!WRITETAPE(CatalogPath.c_str(), tape, number, prefs)) {
    fileErrorBox(this, "Unable to write to the file: " + shownPath() +
                           "  The label fonts were not saved.");
    return false;
  }
  // Taken before the line is replaced and set again afterwards, so that rewriting a line does not
  // move the user's selection. lineHint is the line selected when the tape was shown; a negative
  // result from LineOfRecord means there is no line to update.
  const int selected = TapeListBox ? TapeListBox->GetSelIndex() : -1;
  const int line = LineOfRecord(record, lineHint);
  if (line >= 0) {
    ReplaceTapeLine(line, tape);
    if (TapeListBox && selected >= 0) TapeListBox->SetSelIndex(selected);
  }
  // The current tape as the file has it now (the list line padded its texts).
  if (record == CurrentRecord) {
    number = record;
    READTAPE(CatalogPath.c_str(), CurrentTape, number, prefs);
  }
  // An open add/edit window is told of the rewritten record, as it may hold fonts from before this
  // write.
  if (AddTapeOpen && AddTapeWindow) AddTapeWindow->RecordFontsRewritten(record);
  RefreshLabelPreview();
  return true;
}

// Turns the dialog over to the current tape. The order matters: the question about unsaved fonts
// needs the old combos and the old shown values, so it comes first, and the snapshot comes last,
// once the new values stand in the combos.
void DarIde_RBFonts::ReloadForCurrentTape() {
  if (!firstReload && HaveFontsChanged() && SaveWarning) OfferToSaveShown();
  // The question runs a message loop in which the dialog can be destroyed.
  if (!widget()) return;

  SHORTNAME(CurrentTape.artist, sizeof CurrentTape.artist);
  const std::string artist = textOf(CurrentTape.artist);
  const std::string date = shortDateOf(CurrentTape);
  SetDlgItemText(IDC_TAPETEXT, (artist + "  " + date + "  " + textOf(CurrentTape.location)).c_str());
  // A line longer than the field shows its beginning.
  if (auto* line = ControlWithId<TEdit>(IDC_TAPETEXT)) line->SetSelection(0, 0);

  // What ShownTapeSavable and OfferToSaveShown work from later, when the current tape, record or
  // catalog may have moved on.
  shownValid = CatalogOpen && CurrentRecord > 0;
  shownCatalog = CatalogPath;
  shownRecord = CurrentRecord;
  shownLine = TapeListBox ? TapeListBox->GetSelIndex() : -1;
  shownArtist = artist;
  shownDate = date;
  firstReload = false;

  ShowValues(ValuesToShow(CurrentTape));
  SnapshotFonts();
  // The fonts now come from the tape, so no group is selected, and Rename and Delete have nothing
  // to act on.
  if (auto* groups = ControlWithId<TComboBox>(IDC_GROUPS)) groups->SetSelIndex(0);
  EnableGroupEdits(false);
  FaceChosen(2);
}

// --- the buttons ---------------------------------------------------------------------

void DarIde_RBFonts::SaveFontsToTape() {
  // While the add/edit window is open it does the saving, so that the fonts and its other fields
  // are stored together.
  if (AddTapeOpen && AddTapeWindow) {
    AddTapeWindow->SaveEditedTape();
    return;
  }
  if (!CatalogOpen || BusyFlag) return;
  // Save writes only when the tape shown is also the current one; otherwise the fonts could end up
  // in a tape the user is not looking at.
  if (!ShownTapeSavable() || shownRecord != CurrentRecord) {
    if (UseBeeps) MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(this, "Cannot perform action: No object selected.", "Reelbook - User Error",
               MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (!WriteFontsToRecord(CurrentRecord, shownLine)) return;
  if (SavesCloseDlgs) Show(SW_HIDE);
  // Reached only after a successful write: after a failed one the fonts still count as changed and
  // are offered again later.
  SnapshotFonts();
}

// Puts the fonts into CurrentTape without saving them or taking a snapshot, so they still count as
// unsaved afterwards.
void DarIde_RBFonts::PreviewFonts() {
  if (CatalogOpen != 1 || BusyFlag) return;
  FontsToCurrentTape();
  const std::int16_t kind = SelectionKind;
  // The preview command goes by SelectionKind, which is set to 1 just for this call and put back
  // afterwards.
  SelectionKind = 1;
  if (MainFrame) MainFrame->PreviewTapeLabel();
  SelectionKind = kind;
  RefreshLabelPreview();
}

// Hides the window instead of destroying it, so the combos and the lists stay loaded for the next
// time.
void DarIde_RBFonts::CloseFontsDialog() {
  if (HaveFontsChanged() && SaveWarning) OfferToSaveShown();
  if (!widget()) return;
  // Taken after a No as well, so that changes the user declined to save are not offered again at
  // the next reload.
  SnapshotFonts();
  if (MainWindowHandle) MainWindowHandle->SetFocus();
  Show(SW_HIDE);
}

// Hands the fonts shown to the copy dialog in a scratch tape, so CurrentTape stays as it is unless
// its own record is among those written.
void DarIde_RBFonts::RunCopyFonts() {
  TAPE source;
  source.ClearData();
  FontsToTape(source);
  std::vector<std::int16_t> changed;
  {
    DefaultFontDialog dialog(this, IDD_COPYFONTS, CurrentRecord, source.fonts, source.dateSetFrontSize,
                             source.locationSpineSize);
    dialog.Execute();
    // Copied out before the dialog goes out of scope together with its own list.
    changed = dialog.changedRecords;
  }
  if (changed.empty() || !widget()) return;
  // The tapes written show their new fonts everywhere, so that no later save
  // puts the old ones back.
  auto wasChanged = [&](std::int16_t record) {
    return std::find(changed.begin(), changed.end(), record) != changed.end();
  };
  if (CurrentRecord > 0 && CurrentRecord < RecordCount && wasChanged(CurrentRecord)) {
    TAPE now;
    std::int16_t number = CurrentRecord;
    LABELPREFS prefs = LabelPrefs;
    if (READTAPE(CatalogPath.c_str(), now, number, prefs)) {
      CurrentTape.CopyFonts(now);
      // The combos follow only when they show this very record, and the new snapshot keeps the
      // copied fonts from counting as unsaved changes.
      if (shownValid && shownRecord == CurrentRecord) {
        ShowValues(LabelFontValuesOf(CurrentTape));
        SnapshotFonts();
      }
    }
  }
  if (AddTapeOpen && AddTapeWindow && wasChanged(AddTapeWindow->recordNumber))
    AddTapeWindow->RecordFontsRewritten(AddTapeWindow->recordNumber);
  RefreshLabelPreview();
}

// Loads the defaults into the combos only. There is no snapshot, so defaults that differ from the
// tape's fonts count as changes still to be saved.
void DarIde_RBFonts::GetDefaultFonts() {
  TAPE tape;
  tape.ClearData();
  ReadDefaultLabelFonts(tape);
  ShowValues(LabelFontValuesOf(tape));
}

void DarIde_RBFonts::MakeDefaultFonts() {
  TAPE tape;
  tape.ClearData();
  FontsToTape(tape);
  if (!WriteDefaultLabelFonts(tape))
    MessageBox(this,
               "Reelbook could not save the default label fonts. Check that the settings folder "
               "can be written.",
               "Reelbook Error", MB_ICONEXCLAMATION | MB_OK);
}

// Shows the built-in fonts and stores them as the defaults. MakeDefaultFonts reads the combos, so
// GroupToFonts must come before it. The sizes are in the order of SizeCombos: 26 for the date on
// the front, 12 for the location on the spine.
void DarIde_RBFonts::ResetDefaultFonts() {
  LabelFontValues v;
  const char* faces[6] = {"Arial", "Times New Roman", "Times New Roman",
                          "Times New Roman", "Arial", "Times New Roman"};
  const std::int16_t sizes[8] = {26, 24, 24, 12, 40, 16, 16, 14};
  for (int i = 0; i < 6; ++i) v.faces[i] = faces[i];
  std::copy(std::begin(sizes), std::end(sizes), v.sizes);
  FONTGROUP group{};
  PutLabelFontValues(v, group);
  GroupToFonts(group);
  MakeDefaultFonts();
}

// --- font groups ---------------------------------------------------------------------

void DarIde_RBFonts::ShowGroupsFileError() {
  fileErrorBox(this, "Unable to write to the font groups file: " +
                         plat::utf8ToCp1252(FontGroupsPath()) + "  The font groups were not changed.");
}

void DarIde_RBFonts::EnableGroupEdits(bool enable) {
  for (int id : {IDC_EDITGROUP, IDC_DELETEGROUP})
    if (TWindow* button = ChildWithId(id)) button->EnableWindow(enable);
}

// Clears the whole record, its name included, so a caller must set the name again before writing
// the group.
void DarIde_RBFonts::FontsToGroup(FONTGROUP& group) const {
  std::memset(static_cast<void*>(&group), 0, sizeof group);
  PutLabelFontValues(ShownValues(), group);
}

void DarIde_RBFonts::GroupToFonts(const FONTGROUP& group) {
  ShowValues(LabelFontValuesOf(group));
  FaceChosen(2);
}

// Entry 0 stands for no group, so record n is entry n + 1. The other group methods rely on this
// when they use index - 1, which holds only while the combo keeps its entries in the order they
// were added.
void DarIde_RBFonts::LoadFontGroupNames() {
  auto* groups = ControlWithId<TComboBox>(IDC_GROUPS);
  if (!groups) return;
  groups->ClearList();
  groups->AddString("(no group)");
  const int count = CountFontGroups();
  if (count < 0)
    fileErrorBox(this, "Unable to create the font groups file: " + plat::utf8ToCp1252(FontGroupsPath()));
  groupCount = 0;
  for (int n = 0; n < count; ++n) {
    // Stops at the first unreadable record instead of skipping it, since a skipped one would put
    // every later entry out of step with its record. A negative count runs no pass and leaves
    // groupCount at 0.
    if (!ReadFontGroup(n, groupBuffer)) break;
    groups->AddString(plat::fieldText(groupBuffer.groupName, FONT_GROUP_NAME_CHARS).c_str());
    ++groupCount;
  }
  groups->SetSelIndex(0);
  EnableGroupEdits(false);
}

void DarIde_RBFonts::SelectFontGroup() {
  auto* groups = ControlWithId<TComboBox>(IDC_GROUPS);
  const int index = groups ? groups->GetSelIndex() : -1;
  if (index <= 0) {
    EnableGroupEdits(false);
    return;
  }
  EnableGroupEdits(true);
  if (!ReadFontGroup(index - 1, groupBuffer)) {
    fileErrorBox(this, "Unable to read the font group from the file: " +
                           plat::utf8ToCp1252(FontGroupsPath()));
    return;
  }
  GroupToFonts(groupBuffer);
}

namespace {

// The field is cleared first, so a shorter name leaves no rest of a longer one. Names are cut at
// FONT_GROUP_NAME_CHARS, the same limit LoadFontGroupNames reads with.
void setGroupName(FONTGROUP& group, const std::string& name) {
  std::memset(group.groupName, 0, sizeof group.groupName);
  std::memcpy(group.groupName, name.data(), std::min(name.size(), FONT_GROUP_NAME_CHARS));
}

}  // namespace

// --- the group name ------------------------------------------------------------------

namespace {

// The set-name dialog over the group combo: true on OK, with the name typed.
bool askGroupName(DarIde_RBFonts& fonts, std::int16_t editMode, std::string& name) {
  char buffer[EditFilterWin::NAME_CHARS + 1] = "";
  std::memcpy(buffer, name.data(), std::min<std::size_t>(name.size(), EditFilterWin::NAME_CHARS));
  EditFilterWin dialog(&fonts, IDD_EDITFILTER);
  dialog.editMode = editMode;
  dialog.nameBuffer = buffer;
  dialog.listControlId = DarIde_RBFonts::IDC_GROUPS;
  BusyScope busy;
  if (dialog.Execute() != IDOK) return false;
  name = plat::fieldText(buffer, sizeof buffer);
  return true;
}

}  // namespace

void DarIde_RBFonts::AddFontGroup() {
  auto* groups = ControlWithId<TComboBox>(IDC_GROUPS);
  if (!groups) return;
  FontsToGroup(groupBuffer);
  std::string name;
  if (!askGroupName(*this, 1, name) || name.empty() || !widget()) return;
  // Cut before the search, so that a long name is compared in the form in which it would be stored
  // and listed.
  name.resize(std::min(name.size(), FONT_GROUP_NAME_CHARS));
  setGroupName(groupBuffer, name);

  const int found = groups->FindExactString(0, name.c_str());
  // Entry 0 is the line for no group and has no record behind it, so its text cannot be used as a
  // group name.
  if (found == 0) return;
  if (found > 0) {
    if (MessageBox(this, name.c_str(), "Replace Existing Group?", MB_YESNO | MB_ICONQUESTION) != IDYES)
      return;
    // The record keeps the name the list shows for it.
    char listed[64] = "";
    groups->GetString(listed, found, sizeof listed);
    setGroupName(groupBuffer, listed);
    if (!WriteFontGroup(found - 1, groupBuffer)) {
      ShowGroupsFileError();
      return;
    }
    groups->SetSelIndex(found);
    EnableGroupEdits(true);
    return;
  }
  // Appends behind the last record. With 3 groups, records 0 to 2 are entries 1 to 3; the new one
  // becomes record 3 and entry 4, which is groupCount after the increment below.
  if (!WriteFontGroup(groupCount, groupBuffer)) {
    ShowGroupsFileError();
    return;
  }
  groups->AddString(name.c_str());
  ++groupCount;
  groups->SetSelIndex(groupCount);
  EnableGroupEdits(true);
}

// Overwrites the selected group with the fonts shown, keeping its listed name and asking nothing.
// With no group selected it becomes Add.
void DarIde_RBFonts::SaveFontGroup() {
  auto* groups = ControlWithId<TComboBox>(IDC_GROUPS);
  const int index = groups ? groups->GetSelIndex() : -1;
  if (index <= 0) {
    AddFontGroup();
    return;
  }
  FontsToGroup(groupBuffer);
  char name[64] = "";
  groups->GetString(name, index, sizeof name);
  setGroupName(groupBuffer, name);
  if (!WriteFontGroup(index - 1, groupBuffer)) ShowGroupsFileError();
}

// Writes the whole record, so the group takes on the fonts now shown along with its new name. The
// list is changed only after the write has succeeded.
void DarIde_RBFonts::RenameFontGroup() {
  auto* groups = ControlWithId<TComboBox>(IDC_GROUPS);
  const int index = groups ? groups->GetSelIndex() : -1;
  if (index <= 0) return;
  FontsToGroup(groupBuffer);
  char old[64] = "";
  groups->GetString(old, index, sizeof old);
  std::string name = old;
  if (!askGroupName(*this, 0, name) || name.empty() || !widget()) return;
  name.resize(std::min(name.size(), FONT_GROUP_NAME_CHARS));
  setGroupName(groupBuffer, name);
  if (!WriteFontGroup(index - 1, groupBuffer)) {
    ShowGroupsFileError();
    return;
  }
  // The new name goes in at the same index, which keeps the entry in step with its record.
  groups->DeleteString(index);
  groups->InsertString(name.c_str(), index);
  groups->SetSelIndex(index);
}

void DarIde_RBFonts::DeleteFontGroup() {
  auto* groups = ControlWithId<TComboBox>(IDC_GROUPS);
  const int index = groups ? groups->GetSelIndex() : -1;
  if (index <= 0) return;
  // The file comes first, and a failure leaves the list alone. The entries behind the deleted one
  // move up by one, so the records must too: after deleting entry 2, the old entry 3 is entry 2
  // and stands for record 1.
  if (!RemoveFontGroupRecord(index - 1)) {
    ShowGroupsFileError();
    return;
  }
  groups->DeleteString(index);
  --groupCount;
  groups->SetSelIndex(0);
  EnableGroupEdits(false);
}

// --- the frame's side ------------------------------------------------------------------

bool CreateLabelFontsWindow(TWindow* mainFrame) {
  DeleteLabelFontsWindow();
  auto* dialog = new DarIde_RBFonts(MainWindowAsParent ? mainFrame : nullptr, IDD_LABELFONTS);
  // Set before Create, so that code running while the dialog fills its lists already finds it.
  LabelFontsWindow = dialog;
  if (!dialog->Create() || !dialog->widget()) {
    delete dialog;
    LabelFontsWindow = nullptr;
    MessageBox(nullptr, "Font Dialog Failed", "Reelbook Error", MB_OK);
    return false;
  }
  return true;
}

void ShowLabelFontsWindow() {
  DarIde_RBFonts* dialog = LabelFontsWindow;
  if (!dialog || !LabelFontsOpen) return;
  dialog->Show(dialog->IsIconic() ? SW_RESTORE : SW_SHOWNORMAL);
  dialog->BringWindowToTop();
  dialog->SetFocus();
}

void HideLabelFontsWindow() {
  if (LabelFontsOpen && LabelFontsWindow) LabelFontsWindow->Show(SW_HIDE);
}

// CanClose is called by hand because plain deletion would lose the fonts shown; it puts them into
// CurrentTape. A window that is no longer open or has no widget is just deleted.
void DeleteLabelFontsWindow() {
  DarIde_RBFonts* dialog = LabelFontsWindow;
  if (!dialog) return;
  if (LabelFontsOpen && dialog->widget()) dialog->CanClose();
  delete dialog;
  LabelFontsWindow = nullptr;
  LabelFontsOpen = 0;
}

void ForgetLabelFontsTape() {
  if (LabelFontsWindow) LabelFontsWindow->ForgetShownTape();
}

void ReloadLabelFonts() {
  if (LabelFontsOpen && LabelFontsWindow && LabelFontsWindow->widget())
    LabelFontsWindow->ReloadForCurrentTape();
}

// Lets a save of the tape take the dialog's unsaved fonts along. They go through CurrentTape into
// the given tape, and the snapshot then makes them count as taken, so the dialog does not ask
// about them again. On false the tape is unchanged.
bool TakeUnsavedLabelFonts(TAPE& tape) {
  DarIde_RBFonts* dialog = LabelFontsWindow;
  if (!LabelFontsOpen || !dialog || !dialog->widget() || !dialog->HaveFontsChanged()) return false;
  dialog->FontsToCurrentTape();
  dialog->SnapshotFonts();
  tape.CopyFonts(CurrentTape);
  return true;
}

void RebuildLabelFontsWindow(TWindow* mainFrame, bool show) {
  DeleteLabelFontsWindow();
  if (!CreateLabelFontsWindow(mainFrame)) return;
  if (CatalogOpen && CurrentRecord > 0 && CurrentRecord <= RecordCount) ReloadLabelFonts();
  if (show) ShowLabelFontsWindow();
}

// FontFaceList is filled while the fonts dialog is open and empty otherwise, in which case the
// installed faces are looked up anew.
std::vector<std::string> OfferedFontFaces() {
  if (FontFaceList.empty()) return plat::installedFontFamilies();
  return {FontFaceList.begin(), FontFaceList.end()};
}
