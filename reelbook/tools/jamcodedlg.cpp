// The jam-code dialog, the name and description dialog, and the Jam Codes
// command with the refresh of the windows that show jam codes.
#include "reelbook/tools/jamcodedlg.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/dirs.h"
#include "platform/core/fieldtext.h"
#include "platform/core/memblock.h"
#include "platform/core/text1252.h"
#include "platform/gui/buttons.h"
#include "platform/gui/controls.h"
#include "platform/gui/font.h"
#include "platform/gui/edit.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/paintwindow.h"
#include "platform/gui/pump.h"
#include "rbtape/rbtape.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/addtapedlg.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/preview.h"
#include "reelbook/app/progressrun.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/app/tapefuncs.h"
#include "reelbook/tools/jamcodes.h"
#include "reelbook/tools/labelfonts.h"

namespace {

constexpr std::size_t kRecordSize = sizeof(JAMCODE);
// The last byte of the field is kept for the terminator. The same number limits what can be typed
// and sizes the buffer the text is read into.
constexpr int kSymbolChars = sizeof(JAMCODE::symbolText) - 1;
constexpr int kFaceChars = sizeof(JAMCODE::symbolFace) - 1;

// The font of the symbol field; the field keeps a copy, this one is the
// dialog's until it goes.
TFont* SymbolPreviewFont = nullptr;

// The block stays locked while a handler works on its records.
class LockedTable {
 public:
  LockedTable() : bytes_(plat::lockBlock(JamCodeTable)) {}
  ~LockedTable() { plat::unlockBlock(JamCodeTable); }
  LockedTable(const LockedTable&) = delete;
  LockedTable& operator=(const LockedTable&) = delete;

  // Record n, or null beyond the block.
  JAMCODE* at(int n) const {
    // The whole record has to fit in the block, not just its first byte. Callers use the null to
    // stop at the end of a table that is shorter than the code count says.
    if (!bytes_ || n < 0 || (static_cast<std::size_t>(n) + 1) * kRecordSize > plat::blockSize(JamCodeTable))
      return nullptr;
    return reinterpret_cast<JAMCODE*>(bytes_) + n;
  }

 private:
  std::uint8_t* bytes_;
};

// What the block has room for now, which may be more than the codes in use.
std::size_t recordsInTable() { return plat::blockSize(JamCodeTable) / kRecordSize; }

// The records the table needs for count codes: record 0, the codes, and the
// zero record behind the last one while there is room for more.
std::size_t recordsFor(int count) {
  // 5 codes below the limit need 7 records: record 0, the five codes and the zero record. At the
  // limit the zero record is left out.
  return static_cast<std::size_t>(count) + (count < MAX_JAM_CODES ? 2 : 1);
}

template <std::size_t N>
std::string textOf(const char (&field)[N]) {
  return plat::fieldText(field, N);
}

// The stored count is clamped at every read, so that a value below 0 or above the limit cannot
// drive a loop or an index out of range.
int codeCount() { return std::clamp<int>(LabelPrefs.jamCodeCount, 0, MAX_JAM_CODES); }

// The old toggles read every value but 1 as off; the label library and the
// song lists read every value but 0 as on, so the box shows and toggles what
// they print.
std::int16_t toggled(std::int16_t value) { return value != 0 ? 0 : 1; }

// Whether each code number (0 to MAX_JAM_CODES) leaves its songs out of the
// song lists; numbers beyond the codes count as no code.
std::array<bool, MAX_JAM_CODES + 1> exclusions() {
  // Every entry starts as false, so index 0, numbers beyond the codes and a missing table all read
  // as not excluded. RunJamCodeDialog compares two of these arrays to see whether the song list
  // has to be read again.
  std::array<bool, MAX_JAM_CODES + 1> excluded{};
  if (!JamCodeTable) return excluded;
  LockedTable table;
  for (int n = 1; n <= codeCount(); ++n)
    if (const JAMCODE* code = table.at(n)) excluded[static_cast<std::size_t>(n)] = code->excludeFromSearch != 0;
  return excluded;
}

}  // namespace

// --- GuzintaDlg ------------------------------------------------------------------------

GuzintaDlg::GuzintaDlg(TWindow* parent, int resourceId) : TDialog(parent, resourceId) {
  OnNotify(IDC_CODES, CBN_SELCHANGE, [this] { SelectCode(); });
  OnNotify(IDC_FACE, CBN_SELCHANGE, [this] { SelectFace(); });
  // The five boxes share one handler, which finds the field by the id. The id is captured by value
  // because the loop variable is gone when the handler runs.
  for (int id : {IDC_EXCLUDE, IDC_PRECEDES, IDC_NEXTLINE, IDC_BLANKLINE, IDC_PADDING})
    OnCommand(id, [this, id] { ToggleOption(id); });
  OnCommand(IDC_NORMAL, [this] { SetSuperscript(0); });
  OnCommand(IDC_SUPERSCRIPT, [this] { SetSuperscript(1); });
  OnCommand(IDC_BOLD, [this] { ToggleBold(); });
  OnCommand(IDC_ITALIC, [this] { ToggleItalic(); });
  OnCommand(IDC_ADD, [this] { AddJamCode(); });
  OnCommand(IDC_EDIT, [this] { EditJamCode(); });
  OnCommand(IDC_DELETE, [this] { DeleteJamCode(); });
  OnCommand(IDC_HELP, [this] { ShowDialogHelp(this, HELP_CONTEXT); });
}

GuzintaDlg::~GuzintaDlg() {
  // The handlers hold this, so they are dropped before anything they use is torn down.
  dropResponseTable();
  // The dialog edits JamCodeTable in place, so the table is loaded again however the dialog ends.
  // After OK that gives back what CanClose has just written; after Cancel it discards the edits.
  LoadJamCodes();
  delete SymbolPreviewFont;
  SymbolPreviewFont = nullptr;
}

const char* GuzintaDlg::GetClassName() const { return "GuzintaDlg"; }

// Null for 0, for a number beyond the count and for a record beyond the block, so handlers can
// pass shown_ without testing it first. The pointer leads into the table and must not be kept
// across a reallocBlock; ask again after the name dialog has run.
JAMCODE* GuzintaDlg::Code(int n) {
  if (n < 1 || n > codeCount()) return nullptr;
  LockedTable table;
  return table.at(n);
}

void GuzintaDlg::EvInitDialog() {
  plat::WaitCursor wait;
  // Codes 1 to presets_ are the factory presets. The cap keeps the number within the codes that
  // are there.
  presets_ = std::min<int>(PresetJamCodes, codeCount());

  if (auto* faces = ControlWithId<TComboBox>(IDC_FACE)) {
    faces->AddString(SONGTITLE_FONT_FACE);
    for (const std::string& face : OfferedFontFaces())
      if (!face.empty()) faces->AddString(face.substr(0, kFaceChars).c_str());
  }
  if (auto* codes = ControlWithId<TComboBox>(IDC_CODES)) {
    LockedTable table;
    for (int n = 1; n <= codeCount(); ++n) {
      const JAMCODE* code = table.at(n);
      // The list ends at the first record without a name instead of skipping it. Skipping would
      // shift the later items, and SelectCode takes item i for code i + 1.
      if (!code || textOf(code->codeName).empty()) break;
      codes->AddString(textOf(code->codeName).c_str());
    }
  }
  if (auto* symbols = ControlWithId<TComboBox>(IDC_SYMBOL)) {
    int id = IDC_SYMBOL;
    FILLCOMBOALPHACHARACTERS(*this, id);
    symbols->SetTextLimit(kSymbolChars);
  }
  if (auto* codes = ControlWithId<TComboBox>(IDC_CODES)) codes->SetSelIndex(0);
  // With no codes at all, Code(1) is null and the dialog shows itself blank, with the fields
  // disabled.
  ShowJamCode(1);
}

void GuzintaDlg::SetPreviewFont(const char* face, int weight, bool italic) {
  delete SymbolPreviewFont;
  // The weight comes from a 16-bit field that can hold any number, so it is brought into the range
  // of font weights: -5 becomes 0 and 5000 becomes 1000.
  SymbolPreviewFont = new TFont(face, PREVIEW_HEIGHT, std::clamp(weight, FW_DONTCARE, 1000), italic,
                                false, 0, DEFAULT_CHARSET);
  if (auto* symbol = ControlWithId<TComboBox>(IDC_SYMBOL)) symbol->SetFont(*SymbolPreviewFont);
}

void GuzintaDlg::ShowJamCode(int n) {
  plat::WaitCursor wait;
  const JAMCODE* code = Code(n);
  // shown_ is the number of the code on display, or 0 for none. It is set before EnableButtons,
  // which reads it.
  shown_ = code ? n : 0;
  EnableButtons();
  auto* faces = ControlWithId<TComboBox>(IDC_FACE);
  if (!code) {
    if (faces) faces->SetSelIndex(-1);
    SetDlgItemText(IDC_SYMBOL, "");
    SetDlgItemText(IDC_DESCRIPTION, "");
    for (int id : {IDC_EXCLUDE, IDC_PRECEDES, IDC_NEXTLINE, IDC_BLANKLINE, IDC_PADDING,
                   IDC_NORMAL, IDC_SUPERSCRIPT, IDC_BOLD, IDC_ITALIC})
      CheckDlgButton(id, BST_UNCHECKED);
    return;
  }
  // The controls are filled from a copy, so they show one state of the record and do not depend on
  // a pointer into the table while they change.
  const JAMCODE shownCode = *code;
  const std::string face = textOf(shownCode.symbolFace);
  // A face that is not in the list leaves nothing selected, while the record keeps it until
  // another is picked.
  if (faces) faces->SetSelIndex(faces->FindExactString(-1, face.c_str()));
  SetPreviewFont(face.c_str(), shownCode.symbolWeight, shownCode.symbolItalic != 0);
  SetDlgItemText(IDC_SYMBOL, textOf(shownCode.symbolText).c_str());

  auto check = [this](int id, bool on) { CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); };
  check(IDC_EXCLUDE, shownCode.excludeFromSearch != 0);
  check(IDC_PRECEDES, shownCode.precedesSong != 0);
  check(IDC_NEXTLINE, shownCode.songOnNextLine != 0);
  check(IDC_BLANKLINE, shownCode.blankLineBefore != 0);
  check(IDC_PADDING, shownCode.symbolPadding != 0);
  // Only the exact bold weight checks the box. A weight of 600 shows as unchecked, and the first
  // click on Bold then makes it 700.
  check(IDC_BOLD, shownCode.symbolWeight == FW_BOLD);
  check(IDC_ITALIC, shownCode.symbolItalic != 0);
  check(IDC_NORMAL, shownCode.superscript == 0);
  check(IDC_SUPERSCRIPT, shownCode.superscript != 0);
  SetDlgItemText(IDC_DESCRIPTION, textOf(shownCode.description).c_str());
}

void GuzintaDlg::EnableButtons() {
  auto enable = [this](int id, bool on) {
    if (TWindow* control = ChildWithId(id)) control->EnableWindow(on);
  };
  // The table holds at most MAX_JAM_CODES codes; a code beyond them could not be stored.
  enable(IDC_ADD, codeCount() < MAX_JAM_CODES);
  // Without a code on display there is no record to change, so everything that edits one is
  // disabled.
  const bool any = shown_ != 0;
  for (int id : {IDC_EDIT, IDC_DELETE, IDC_FACE, IDC_SYMBOL, IDC_EXCLUDE, IDC_PRECEDES,
                 IDC_NEXTLINE, IDC_BLANKLINE, IDC_PADDING, IDC_NORMAL, IDC_SUPERSCRIPT, IDC_BOLD,
                 IDC_ITALIC})
    enable(id, any);
}

// The constructor sets no handler for typing in the symbol field, so the typed text is in the
// control alone until this runs. Whatever shows another code, fills the field again or saves the
// table has to call it first, or the typed symbol is lost.
void GuzintaDlg::StoreSymbolText() {
  JAMCODE* code = Code(shown_);
  if (!code) return;
  char symbol[kSymbolChars + 1] = "";
  GetDlgItemText(IDC_SYMBOL, symbol, sizeof symbol);
  plat::setFieldText(code->symbolText, sizeof code->symbolText, symbol);
}

void GuzintaDlg::SelectCode() {
  // shown_ still names the code being left, so its symbol must be stored before ShowJamCode
  // changes the number.
  StoreSymbolText();
  const auto* codes = ControlWithId<TComboBox>(IDC_CODES);
  // Item 0 is code 1. No selection is -1, which becomes 0 and blanks the dialog.
  ShowJamCode(codes ? codes->GetSelIndex() + 1 : 0);
}

void GuzintaDlg::SelectFace() {
  JAMCODE* code = Code(shown_);
  const auto* faces = ControlWithId<TComboBox>(IDC_FACE);
  if (!code || !faces || faces->GetSelIndex() < 0) return;
  StoreSymbolText();
  char face[kFaceChars + 1] = "";
  faces->GetString(face, faces->GetSelIndex(), sizeof face);
  plat::setFieldText(code->symbolFace, sizeof code->symbolFace, face);
  // The song-title font belongs to each tape; the field shows the symbol in
  // the system font meanwhile.
  const bool songTitleFont = std::strstr(face, "Songtitle Font") != nullptr;
  // Only the preview uses the system font; the record was given the chosen face above.
  SetPreviewFont(songTitleFont ? "SYSTEM" : face, code->symbolWeight, code->symbolItalic != 0);
}

// Flips the field in the record and then sets the box from it, so the two stay in step. A stored 5
// shows as checked and goes to 0 on the first click, then to 1.
void GuzintaDlg::ToggleOption(int id) {
  JAMCODE* code = Code(shown_);
  if (!code) return;
  std::int16_t* field = nullptr;
  switch (id) {
    case IDC_EXCLUDE: field = &code->excludeFromSearch; break;
    case IDC_PRECEDES: field = &code->precedesSong; break;
    case IDC_NEXTLINE: field = &code->songOnNextLine; break;
    case IDC_BLANKLINE: field = &code->blankLineBefore; break;
    case IDC_PADDING: field = &code->symbolPadding; break;
    default: return;
  }
  *field = toggled(*field);
  CheckDlgButton(id, *field != 0 ? BST_CHECKED : BST_UNCHECKED);
}

// Both buttons are set on each call, since together they show the one field.
void GuzintaDlg::SetSuperscript(int value) {
  JAMCODE* code = Code(shown_);
  if (!code) return;
  code->superscript = static_cast<std::int16_t>(value);
  CheckDlgButton(IDC_NORMAL, value == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_SUPERSCRIPT, value != 0 ? BST_CHECKED : BST_UNCHECKED);
}

void GuzintaDlg::ToggleBold() {
  JAMCODE* code = Code(shown_);
  if (!code) return;
  // The code is shown again with its new font; the symbol typed so far stays.
  StoreSymbolText();
  // A weight of 0 means no particular weight and is taken as normal. So 0 and 400 become 700, and
  // 700 becomes 400.
  const int weight = code->symbolWeight == 0 ? FW_NORMAL : code->symbolWeight;
  code->symbolWeight = static_cast<std::int16_t>(weight == FW_BOLD ? FW_NORMAL : FW_BOLD);
  ShowJamCode(shown_);
}

void GuzintaDlg::ToggleItalic() {
  JAMCODE* code = Code(shown_);
  if (!code) return;
  // ShowJamCode fills the symbol field from the record, so what was typed has to be in the record
  // before.
  StoreSymbolText();
  code->symbolItalic = toggled(code->symbolItalic);
  ShowJamCode(shown_);
}

void GuzintaDlg::AddJamCode() {
  const int count = codeCount();
  if (count >= MAX_JAM_CODES) return;
  StoreSymbolText();
  const int index = count + 1;
  // On OK the name dialog itself makes room in the table and fills record index. The count is
  // still the old one then, so Code does not give out the new record yet.
  EditJamCodeDlg name(this, index, true, false);
  if (name.Execute() != IDOK) return;

  // Raised only after OK, so a cancelled add leaves the number of codes as it was. It must come
  // before Code(index), which refuses numbers beyond the count.
  ++LabelPrefs.jamCodeCount;
  const JAMCODE* code = Code(index);
  if (auto* codes = ControlWithId<TComboBox>(IDC_CODES)) {
    // The list has to keep the order of insertion, because the position of an item is read back as
    // the code number.
    const int item = codes->AddString(code ? textOf(code->codeName).c_str() : "");
    codes->SetSelIndex(item);
  }
  ShowJamCode(index);
}

void GuzintaDlg::EditJamCode() {
  if (!Code(shown_)) return;
  StoreSymbolText();
  const int index = shown_;
  // A preset is opened for reading only; its name and description cannot be changed.
  EditJamCodeDlg name(this, index, false, index <= presets_);
  if (name.Execute() != IDOK) return;
  if (auto* codes = ControlWithId<TComboBox>(IDC_CODES)) {
    const JAMCODE* code = Code(index);
    // The item is replaced at the same place, so the positions still match the code numbers.
    codes->DeleteString(index - 1);
    codes->InsertString(code ? textOf(code->codeName).c_str() : "", index - 1);
    codes->SetSelIndex(index - 1);
  }
  ShowJamCode(index);
}

void GuzintaDlg::DeleteJamCode() {
  const JAMCODE* code = Code(shown_);
  if (!code) return;
  const int index = shown_;
  // The presets are the first codes, so the number alone tells them apart. This holds because no
  // preset can be deleted and new codes are added behind the last.
  if (index <= presets_) {
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(this, "Sorry, you cannot delete 'factory preset' jam codes.", "Reelbook - User Warning",
               MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // Songs keep their code numbers, so every song of every catalog that
  // carries a later code takes the code before it: the user is told.
  const int count = codeCount();
  const std::string name = textOf(code->codeName);
  std::string question = "Are you sure you want to delete jam code: " + name + " ?";
  if (index < count)
    question +=
        "\n\nSongs are marked by the number of their jam code, in every catalog. After the "
        "delete, songs marked '" + name + "' show the next jam code, and every later code moves "
        "down one place, so songs marked with the last code show none.";
  else
    question += "\n\nSongs marked '" + name + "' in any catalog will show no jam code.";
  if (UseBeeps) MessageBeep(MB_ICONQUESTION);
  if (MessageBox(this, question.c_str(), "Reelbook - Verify", MB_YESNO | MB_ICONQUESTION) != IDYES) return;

  if (auto* codes = ControlWithId<TComboBox>(IDC_CODES)) codes->DeleteString(index - 1);
  {
    LockedTable table;
    // Deleting code 3 of 6 copies 4 to 3, 5 to 4 and 6 to 5. The upward order matters: each record
    // is copied on before it is overwritten.
    for (int n = index; n < count; ++n) *table.at(n) = *table.at(n + 1);
    --LabelPrefs.jamCodeCount;
    // The count is already lowered, so this is the old place of the last code. It becomes the zero
    // record that ends the table.
    if (JAMCODE* blank = table.at(codeCount() + 1)) std::memset(static_cast<void*>(blank), 0, kRecordSize);
  }
  // Shrinking cannot lose a code: the records behind the zero record are unused.
  plat::reallocBlock(JamCodeTable, recordsFor(codeCount()) * kRecordSize);
  if (auto* faces = ControlWithId<TComboBox>(IDC_FACE)) faces->SetSelIndex(-1);
  if (auto* codes = ControlWithId<TComboBox>(IDC_CODES)) codes->SetSelIndex(-1);
  SetDlgItemText(IDC_SYMBOL, "");
  shown_ = 0;
  ShowJamCode(1);
  // shown_ tells whether ShowJamCode found a code 1; with none left, nothing is selected.
  if (auto* codes = ControlWithId<TComboBox>(IDC_CODES)) codes->SetSelIndex(shown_ ? 0 : -1);
}

// The symbol goes into the table first, because WriteJamCodes stores the table. When that fails,
// false keeps the dialog open; closing it would run the destructor, which loads the table again
// and loses the edits.
bool GuzintaDlg::CanClose() {
  StoreSymbolText();
  if (WriteJamCodes()) return true;
  if (UseBeeps) MessageBeep(MB_ICONSTOP);
  const std::string path = plat::utf8ToCp1252(plat::settingsDirectory() + "/" + IniFileName);
  const std::string text = "Unable to store the jam codes in the settings file: " + path +
                           "  The file cannot be written. The jam codes were not changed; "
                           "your edits are still here.";
  MessageBox(this, text.c_str(), "Reelbook Error", MB_OK | MB_ICONSTOP);
  return false;
}

// Ends the dialog without asking CanClose, so nothing is written and the destructor's reload
// brings back the stored codes.
void GuzintaDlg::CmCancel() { Destroy(IDCANCEL); }

// --- EditJamCodeDlg --------------------------------------------------------------------

EditJamCodeDlg::EditJamCodeDlg(TWindow* parent, int index, bool addMode, bool preset)
    : TDialog(parent, IDD_EDITJAMCODE), index_(index), addMode_(addMode), preset_(preset && !addMode) {}

EditJamCodeDlg::~EditJamCodeDlg() = default;

const char* EditJamCodeDlg::GetClassName() const { return "EditJamCodeDlg"; }

void EditJamCodeDlg::EvInitDialog() {
  if (auto* name = ControlWithId<TEdit>(IDC_NAME)) name->SetTextLimit(NAME_CHARS);
  if (auto* description = ControlWithId<TEdit>(IDC_DESCRIPTION)) description->SetTextLimit(DESCRIPTION_CHARS);
  TWindow* note = ChildWithId(IDC_PRESETNOTE);
  // The record of a new code may lie beyond the block until CanClose makes room, so the fields
  // start empty and nothing is read from the table.
  if (addMode_) {
    SetCaption("Reelbook - Add New Jam Code");
    SetDlgItemText(IDC_NAME, "");
    SetDlgItemText(IDC_DESCRIPTION, "");
    if (note) note->Show(SW_HIDE);
    return;
  }
  SetCaption("Reelbook - Edit Jam Code");
  {
    LockedTable table;
    if (const JAMCODE* code = table.at(index_)) {
      SetDlgItemText(IDC_NAME, textOf(code->codeName).c_str());
      SetDlgItemText(IDC_DESCRIPTION, textOf(code->description).c_str());
    }
  }
  for (int id : {IDC_NAME, IDC_DESCRIPTION})
    if (TWindow* edit = ChildWithId(id)) edit->EnableWindow(!preset_);
  if (note) note->Show(preset_ ? SW_SHOW : SW_HIDE);
}

bool EditJamCodeDlg::CanClose() {
  // The fields of a preset are disabled, so there is nothing to check or store.
  if (preset_) return true;
  char name[NAME_CHARS + 1] = "";
  GetDlgItemText(IDC_NAME, name, sizeof name);
  // A code without a name would end the code list early, as GuzintaDlg::EvInitDialog stops at the
  // first one.
  if (name[0] == '\0') {
    if (UseBeeps) MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(this, "Name field cannot be empty.", "Reelbook - User Error", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  char description[DESCRIPTION_CHARS + 1] = "";
  GetDlgItemText(IDC_DESCRIPTION, description, sizeof description);

  // The table only grows here: the larger of the present and the needed size is taken. Adding code
  // 6 below the limit needs 8 records. All this comes before the lock, since resizing may move the
  // block.
  if (addMode_) {
    // Room for the new code and, below the limit, the zero record behind it.
    if (index_ < 1 || index_ > MAX_JAM_CODES ||
        !plat::reallocBlock(JamCodeTable, std::max(recordsInTable(), recordsFor(index_)) * kRecordSize)) {
      MessageBox(this, "There is not enough memory for another jam code.", "Reelbook Error",
                 MB_OK | MB_ICONSTOP);
      return false;
    }
  }
  LockedTable table;
  JAMCODE* code = table.at(index_);
  if (!code) return true;
  if (addMode_) {
    // A new code starts from nothing, whatever the record held before.
    std::memset(static_cast<void*>(code), 0, kRecordSize);
    // Keeps a zero record behind the new last code. At the limit the block may end here, and then
    // there is none to clear.
    if (JAMCODE* next = table.at(index_ + 1)) std::memset(static_cast<void*>(next), 0, kRecordSize);
    plat::setFieldText(code->symbolFace, sizeof code->symbolFace, SONGTITLE_FONT_FACE);
    plat::setFieldText(code->symbolText, sizeof code->symbolText, " ");
  }
  // Reached in both modes. When editing, the symbol, font and options of the record stay as they
  // are.
  plat::setFieldText(code->codeName, sizeof code->codeName, name);
  plat::setFieldText(code->description, sizeof code->description, description);
  return true;
}

// Skips CanClose, so a cancelled add or edit leaves the table untouched.
void EditJamCodeDlg::CmCancel() { Destroy(IDCANCEL); }

// --- the command -----------------------------------------------------------------------

void RunJamCodeDialog(TWindow* owner) {
  // Taken before the dialog opens, because its edits change the table at once.
  const auto excludedBefore = exclusions();
  int result;
  {
    // The table changes in place meanwhile; the other windows keep out.
    BusyScope busy;
    // Declared after busy, so the dialog goes first: its destructor has loaded the table again
    // before the other windows are let in.
    GuzintaDlg dialog(owner);
    result = dialog.Execute();
  }
  // After a cancel the table is back to what it was, so the windows that show jam codes need no
  // refresh.
  if (result != IDOK) return;

  // The table is now what the settings hold.
  if (PreviewOpen && PreviewWindow) {
    PreviewWindow->Refresh();
    PreviewWindow->Show(SW_SHOWNORMAL);
    if (PreviewClient* client = PreviewWindow->Client()) client->UpdateWindow();
    PreviewWindow->SetFocus();
  }
  // The Add Tape window fills its own lists from the jam codes, so they would keep the old names
  // without this.
  if (AddTapeOpen && AddTapeWindow) AddTapeWindow->ReloadJamCodeLists();
  // Songs left out of searches are not in the song list: it is read again
  // when another set of codes leaves them out now.
  if (exclusions() != excludedBefore && SongListFilled && MainFrame) MainFrame->RefreshSongWindow();
}
