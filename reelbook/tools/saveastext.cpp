// The export dialog: its options, Make Default and the export run.
#include "reelbook/tools/saveastext.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/file.h"
#include "platform/core/process.h"
#include "platform/core/profile.h"
#include "platform/core/text1252.h"
#include "platform/gui/buttons.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/controls.h"
#include "platform/gui/filedialog.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/pump.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/sortcatalog.h"
#include "reelbook/app/catalogreader.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/progress.h"
#include "reelbook/app/progressrun.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/app/tapefuncs.h"
#include "reelbook/tools/textexport.h"

namespace {

// Exports the catalog's tapes as text to a file, the clipboard or both. EvInitDialog sets the
// controls from the settings file, the toggle handlers enable the controls that depend on a box,
// and CanClose reads the boxes again and runs the export. It opens the output file before the
// catalog, builds the text under a progress run, and commits the file before it fills the
// clipboard. realName_, shownName_ and confirmedName_ carry the file name from one method to the
// next. Options reach the settings file through Make Default, not through an export.
constexpr char kSection[] = "Save As Text";

// j counts from 1, so the first key is "Column1". Loading and saving both build their keys here
// and so stay in step.
std::string columnKey(int j) { return "Column" + std::to_string(j); }

}  // namespace

SaveAsTextDialog::SaveAsTextDialog(TWindow* parent) : TDialog(parent, IDD_SAVEASTEXT) {
  OnCommand(IDC_SAVETOFILE, [this] { SaveToFileToggled(); });
  OnCommand(IDC_DELIMITED, [this] { DelimitedToggled(); });
  OnCommand(IDC_CLIPBOARD, [this] { ClipboardToggled(); });
  OnCommand(IDC_FORMFEEDS, [this] { FormFeedsToggled(); });
  OnCommand(IDC_BROWSE, [this] { BrowseTextFile(); });
  OnCommand(IDC_MAKEDEFAULT, [this] { SaveTextDefaults(); });
  OnCommand(IDC_HELP, [this] { ShowDialogHelp(this, HELP_CONTEXT); });
}

SaveAsTextDialog::~SaveAsTextDialog() { dropResponseTable(); }

const char* SaveAsTextDialog::GetClassName() const { return "SaveAsTextDialog"; }

bool SaveAsTextDialog::Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

void SaveAsTextDialog::CmCancel() { Destroy(IDCANCEL); }

// An id without a control is skipped, so a list may name controls that the dialog does not have.
void SaveAsTextDialog::EnableControls(std::initializer_list<int> ids, bool enable) {
  for (int id : ids)
    if (TWindow* control = ChildWithId(id)) control->EnableWindow(enable);
}

std::string SaveAsTextDialog::EditText(int id) const {
  const TWindow* control = ChildWithId(id);
  if (!control) return {};
  return control->GetTextString();
}

// The edit field holds Windows-1252 text, which cannot express every UTF-8 path. The full path is
// therefore kept beside the text shown, and the two must be changed together.
void SaveAsTextDialog::SetFileName(const std::string& path) {
  realName_ = path;
  shownName_ = plat::utf8ToCp1252(path);
  SetDlgItemText(IDC_FILENAME, shownName_.c_str());
}

std::string SaveAsTextDialog::FileNameTyped() const {
  const std::string typed = EditText(IDC_FILENAME);
  // Text that still equals shownName_ was not edited, so the stored path is returned, with any
  // characters the field could not show. Edited text is converted and can hold no more than
  // Windows-1252 does.
  return typed == shownName_ ? realName_ : plat::cp1252ToUtf8(typed);
}

// --- setting up ----------------------------------------------------------------------

void SaveAsTextDialog::EvInitDialog() {
  // Column j belongs to control 100 + j and starts at entry j - 1, so the first column shows entry
  // 0. The second loop below then selects the saved entry.
  for (int j = 1; j <= EXPORT_COLUMN_COUNT; ++j)
    if (auto* combo = ControlWithId<TComboBox>(100 + j)) {
      for (const char* name : SortFieldNames) combo->AddString(name);
      combo->SetSelIndex(j - 1);
    }

  // The fallback is 0 for each of these settings but RunEditor. Without saved settings neither
  // output is selected, and CanClose asks the user to pick one.
  useFilter = plat::readProfileInt(kSection, "UseFilter", 0, IniFileName);
  formFeeds = plat::readProfileInt(kSection, "FormFeeds", 0, IniFileName);
  copyToClipboard = plat::readProfileInt(kSection, "CopyToClipboard", 0, IniFileName);
  SaveToTextFileFlag = plat::readProfileInt(kSection, "SaveToTextFile", 0, IniFileName);
  lineFeed = plat::readProfileInt(kSection, "LineFeed", 0, IniFileName);
  delimitedFile = plat::readProfileInt(kSection, "DelimitedFile", 0, IniFileName);
  delimiterID = plat::readProfileInt(kSection, "DelimiterID", 0, IniFileName);
  runEditor = plat::readProfileInt(kSection, "RunEditor", 1, IniFileName);

  CheckDlgButton(IDC_USEFILTER, useFilter ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_FORMFEEDS, formFeeds ? BST_CHECKED : BST_UNCHECKED);
  EnableControls({IDC_EVERY, IDC_FORMFEEDCOUNT, IDC_LINES}, formFeeds != 0);
  CheckDlgButton(IDC_CLIPBOARD, copyToClipboard ? BST_CHECKED : BST_UNCHECKED);
  // The button is found by adding 0 or 1 to IDC_CRONLY, so the button for 1 must have the next id.
  // Another saved value checks neither, and CanClose then takes the setting as 1.
  if (lineFeed == 0 || lineFeed == 1) CheckDlgButton(IDC_CRONLY + lineFeed, BST_CHECKED);
  CheckDlgButton(IDC_DELIMITED, delimitedFile ? BST_CHECKED : BST_UNCHECKED);
  EnableControls({IDC_DELIMITER, IDC_DELIMITERTEXT}, delimitedFile != 0);

  for (int j = 1; j <= EXPORT_COLUMN_COUNT; ++j)
    if (auto* combo = ControlWithId<TComboBox>(100 + j))
      combo->SetSelIndex(plat::readProfileInt(kSection, columnKey(j).c_str(), j - 1, IniFileName));

  int delimiterCombo = IDC_DELIMITER;
  FILLCOMBOALPHACHARACTERS(*this, delimiterCombo);
  // Has to follow the fill, since an index cannot be selected in a list that is still empty.
  if (auto* combo = ControlWithId<TComboBox>(IDC_DELIMITER)) combo->SetSelIndex(delimiterID);

  EnableControls({IDC_CRONLY, IDC_CRLF, IDC_LINEENDS}, copyToClipboard != 0);
  EnableControls({IDC_BROWSE, IDC_FILENAMETEXT, IDC_FILENAME, IDC_RUNEDITOR}, SaveToTextFileFlag != 0);
  CheckDlgButton(IDC_RUNEDITOR, runEditor ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_SAVETOFILE, SaveToTextFileFlag ? BST_CHECKED : BST_UNCHECKED);

  if (SaveToTextFileFlag == 1) {
    // Proposes a name made from the catalog's path. confirmedName_ is not set here, so CanClose
    // still asks before it replaces an existing file of that name.
    SetFileName(ForceTextExtension(CatalogPath));
    if (TWindow* edit = ChildWithId(IDC_FILENAME)) edit->SetFocus();
  }
}

// --- the check boxes ----------------------------------------------------------------------

void SaveAsTextDialog::SaveToFileToggled() {
  SaveToTextFileFlag = Checked(IDC_SAVETOFILE) ? 1 : 0;
  EnableControls({IDC_BROWSE, IDC_FILENAMETEXT, IDC_FILENAME, IDC_RUNEDITOR}, SaveToTextFileFlag != 0);
  // A name typed or browsed for survives clearing and checking the box again; the proposal is for
  // an empty field.
  if (SaveToTextFileFlag && EditText(IDC_FILENAME).empty()) SetFileName(ForceTextExtension(CatalogPath));
}

void SaveAsTextDialog::DelimitedToggled() {
  delimitedFile = Checked(IDC_DELIMITED) ? 1 : 0;
  EnableControls({IDC_DELIMITER, IDC_DELIMITERTEXT}, delimitedFile != 0);
}

void SaveAsTextDialog::ClipboardToggled() {
  copyToClipboard = Checked(IDC_CLIPBOARD) ? 1 : 0;
  EnableControls({IDC_CRONLY, IDC_CRLF, IDC_LINEENDS}, copyToClipboard != 0);
}

void SaveAsTextDialog::FormFeedsToggled() {
  formFeeds = Checked(IDC_FORMFEEDS) ? 1 : 0;
  EnableControls({IDC_EVERY, IDC_FORMFEEDCOUNT, IDC_LINES}, formFeeds != 0);
}

void SaveAsTextDialog::BrowseTextFile() {
  plat::FileDialogRequest request;
  request.owner = this;
  request.caption = "Save As";
  request.filter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|";
  request.defaultExtension = "txt";
  request.initialFileName = FileNameTyped();
  request.save = true;
  const std::optional<plat::FileDialogResult> chosen = plat::runFileDialog(request);
  // Cancel leaves the name in the field and an earlier confirmation as they were.
  if (!chosen) return;
  // The result can differ from the path chosen. The file dialog's question was then about another
  // file, so confirmedName_ is emptied and CanClose asks if the new name exists.
  const std::string name = ForceTextExtension(chosen->path);
  SetFileName(name);
  // The file dialog has asked about replacing this very file.
  confirmedName_ = name == chosen->path ? name : std::string();
}

// Reads the controls itself and so does not rely on the toggle handlers having run.
void SaveAsTextDialog::SaveTextDefaults() {
  SaveToTextFileFlag = Checked(IDC_SAVETOFILE) ? 1 : 0;
  runEditor = Checked(IDC_RUNEDITOR) ? 1 : 0;
  useFilter = Checked(IDC_USEFILTER) ? 1 : 0;
  formFeeds = Checked(IDC_FORMFEEDS) ? 1 : 0;
  copyToClipboard = Checked(IDC_CLIPBOARD) ? 1 : 0;
  delimitedFile = Checked(IDC_DELIMITED) ? 1 : 0;
  // Neither button checked counts as 1, the same rule as in CanClose.
  lineFeed = Checked(IDC_CRONLY) ? 0 : 1;
  if (auto* combo = ControlWithId<TComboBox>(IDC_DELIMITER))
    delimiterID = static_cast<std::int16_t>(combo->GetSelIndex());

  bool written = true;
  const auto put = [&written](const std::string& key, long value) {
    // The write comes before &&, so the later keys are still written after a failure, while
    // written stays false once it has become false.
    written = plat::writeProfileInt(kSection, key.c_str(), value, IniFileName) && written;
  };
  for (int j = 1; j <= EXPORT_COLUMN_COUNT; ++j) {
    // A missing combo saves j - 1, the value EvInitDialog falls back to.
    auto* combo = ControlWithId<TComboBox>(100 + j);
    put(columnKey(j), combo ? combo->GetSelIndex() : j - 1);
  }
  put("UseFilter", useFilter);
  put("FormFeeds", formFeeds);
  put("DelimitedFile", delimitedFile);
  put("DelimiterID", delimiterID);
  put("CopyToClipboard", copyToClipboard);
  put("SaveToTextFile", SaveToTextFileFlag);
  put("RunEditor", runEditor);
  put("LineFeed", lineFeed);
  if (!written)
    MessageBox(this, "Reelbook could not save the export options. Check that the settings folder can be written.",
               "Reelbook Error", MB_ICONEXCLAMATION | MB_OK);
}

// --- the export -----------------------------------------------------------------------------

bool SaveAsTextDialog::ReportFileError(const std::string& shownName, int error) {
  if (UseBeeps) MessageBeep(MB_ICONSTOP);
  // error is 0 when a failed call left errno unset. EIO then takes its place, because the system's
  // text for 0 would not describe a failure.
  const std::string text = "Unable to save the text to the file: " + shownName +
                           "  The file cannot be written: " + std::generic_category().message(error ? error : EIO) +
                           ". Nothing was exported.";
  MessageBox(this, text.c_str(), "Reelbook Error", MB_OK | MB_ICONSTOP);
  // CanClose returns this result directly, so false keeps the dialog open after the message.
  return false;
}

bool SaveAsTextDialog::CanClose() {
  const bool toFile = Checked(IDC_SAVETOFILE);
  const bool toClipboard = Checked(IDC_CLIPBOARD);
  if (!toFile && !toClipboard) {
    if (UseBeeps) MessageBeep(MB_ICONEXCLAMATION);
    const int answer = MessageBox(
        this,
        "Nothing to do! To export text press OK to continue and select either (or both) \"Copy to clipboard\" or "
        "\"Save to file\" output options. To exit without exporting text press Cancel.",
        "Reelbook - User Error", MB_ICONEXCLAMATION | MB_OKCANCEL);
    // Cancel returns true and closes the dialog with nothing exported. OK returns false, so the
    // user can select an output.
    return answer == IDCANCEL;
  }

  runEditor = Checked(IDC_RUNEDITOR) ? 1 : 0;
  delimitedFile = Checked(IDC_DELIMITED) ? 1 : 0;
  lineFeed = Checked(IDC_CRONLY) ? 0 : 1;
  auto* delimiterCombo = ControlWithId<TComboBox>(IDC_DELIMITER);
  delimiterID = static_cast<std::int16_t>(delimiterCombo ? delimiterCombo->GetSelIndex() : -1);
  useFilter = Checked(IDC_USEFILTER) ? 1 : 0;
  // The tab serves for entry 0 and for no selection, which is -1. For a higher entry the combo's
  // text replaces it, with the size of delimiterText as the limit.
  std::strcpy(delimiterText, "\t");
  if (delimiterID > 0 && delimiterCombo) delimiterCombo->GetString(delimiterText, delimiterID, sizeof delimiterText);

  TextExportOptions options;
  for (int j = 0; j < EXPORT_COLUMN_COUNT; ++j) {
    auto* combo = ControlWithId<TComboBox>(IDC_COLUMN1 + j);
    options.kinds[j] = static_cast<std::int16_t>(combo ? combo->GetSelIndex() : -1);
  }
  options.delimited = delimitedFile != 0;
  options.delimiter = delimiterText;
  options.doubleLineEnds = lineFeed == 1;
  options.useFilter = useFilter != 0;

  // The file: the whole name typed, ".txt" on its own last part; an
  // existing file is replaced only when the user says so.
  std::string fileName;
  // Shown in the progress text when there is no file. With both outputs selected the file's name
  // takes its place.
  std::string shownName = "<Clipboard>";
  plat::AtomicFileWriter file;
  if (toFile) {
    // The name may have been typed by hand, so the extension is applied here too. confirmedName_
    // went through the same function, so the comparison below is between names of the same form.
    fileName = ForceTextExtension(FileNameTyped());
    shownName = plat::utf8ToCp1252(fileName);
    std::error_code ec;
    if (fileName.empty()) return ReportFileError(shownName, ENOENT);
    // With ec given, a failed query does not throw. It counts as no directory, and the tests that
    // follow or the open itself decide.
    if (std::filesystem::is_directory(fileName, ec)) return ReportFileError(shownName, EISDIR);
    if (plat::fileExists(fileName)) {
      if (const int error = plat::writeAccessError(fileName)) return ReportFileError(shownName, error);
      // Equal when the user has agreed to replace this file in the Browse dialog. A name edited
      // since then differs and is asked about.
      if (fileName != confirmedName_) {
        const std::string question = shownName + " already exists.  Replace it with the exported text?";
        if (MessageBox(this, question.c_str(), "Reelbook - Verify", MB_YESNO | MB_ICONQUESTION) != IDYES) {
          if (TWindow* edit = ChildWithId(IDC_FILENAME)) edit->SetFocus();
          return false;
        }
      }
    }
    // Cleared first, so that an open that fails without setting errno reports 0 and not a leftover
    // from an earlier call.
    errno = 0;
    if (!file.open(fileName)) return ReportFileError(shownName, errno);
  }

  // Without a catalog (or without a tape) there is nothing to read.
  CatalogReader reader;
  // With a RecordCount of 1 or less, && skips the open. The export below still runs, with a reader
  // that was not opened.
  if (RecordCount > 1 && !reader.open(CatalogPath)) {
    // The output file is already open at this point, so it has to be given up before the return.
    file.abort();
    if (UseBeeps) MessageBeep(MB_ICONSTOP);
    const std::string text =
        "Unable to read the file: " + plat::utf8ToCp1252(CatalogPath) + "  Nothing was exported.";
    MessageBox(this, text.c_str(), "Reelbook Error", MB_OK | MB_ICONSTOP);
    return false;
  }

  // From here to the editor's start no other command may run, and the
  // dialog takes no second OK while the run lets messages through.
  BusyScope busy;
  TextExportResult result;
  std::string clipboard;
  // No return stands between here and EnableWindow(true), so the dialog takes input again whatever
  // the export's result is.
  EnableWindow(false);
  {
    ProgressRunSetup setup;
    setup.parent = MainWindowHandle ? MainWindowHandle : this;
    setup.caption = "Saving File As Text:";
    setup.message = "Saving Text: " + shownName;
    setup.cancelFlag = &exportCancelled;
    setup.slot = &progressDialog;
    setup.ask = ProgressRunSetup::Ask::WhenVerifyingAborts;
    setup.question = "Cancel Text File Save?";
    // A negative count would turn into a huge number in the unsigned type, so it is taken as 0.
    const std::uint32_t total = RecordCount > 0 ? static_cast<std::uint32_t>(RecordCount) : 0;
    ProgressRun run(setup, total);
    PumpOneMessage(exportCancelled);

    TAPEFILTER filter(CurrentFilter);
    // One call serves both outputs, and a null pointer marks the one not wanted. The lambda hands
    // the count to the progress run and returns what Step answers, which is how a cancel reaches
    // the export.
    result = ExportCatalogText(reader, RecordCount, options, &filter, toFile ? &file : nullptr,
                               toClipboard ? &clipboard : nullptr,
                               [&run, total](std::int32_t done) { return run.Step(static_cast<std::uint32_t>(done), total); });
  }
  EnableWindow(true);

  // A cancelled export keeps what it made; a failed one leaves the old file.
  if (toFile) {
    errno = 0;
    // The return comes before setClipboardText, so the message's "Nothing was exported" holds for
    // the clipboard as well.
    if (result.writeFailed) {
      file.abort();
      SetCatalogCaption();
      return ReportFileError(shownName, result.error);
    }
    if (!file.commit()) {
      // Copied at once, because SetCatalogCaption could change errno before the report uses it.
      const int error = errno;
      SetCatalogCaption();
      return ReportFileError(shownName, error);
    }
  }
  // Reached when no file was asked for or when its commit succeeded.
  if (toClipboard) plat::setClipboardText(clipboard);
  SetCatalogCaption();

  // Comes after the commit, since the editor is given the file's final name. An export to the
  // clipboard alone starts no editor.
  if (runEditor && SaveToTextFileFlag && toFile) {
    ShowWaitDialog("Running Editor");
    // Handles the waiting messages first, so that the wait window can be drawn before the editor
    // is started.
    plat::drainMessages();
    if (!plat::startProgram(TextEditorCommand(fileName))) ASSERT("Cannot load editor", "Reelbook Error");
    CloseWaitDialog();
  }
  return true;
}

void RunExportDialog(TWindow* frame) {
  // The dialog lives on the stack, which works because Execute is modal and returns after the
  // dialog has closed.
  SaveAsTextDialog dialog(frame);
  dialog.Execute();
}
