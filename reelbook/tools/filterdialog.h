// FileFilterDialog: the filter dialog (6056), in which the user sets tape
// criteria, and EditFilterWin (20574), the small dialog that asks for a set's
// name.
//
// The filter dialog has two uses. The catalog filter's OK makes the criteria
// CurrentFilter, the filter of the tape list: the Filter command then
// re-opens the catalog by name, which lists only the tapes that pass. The
// data search's OK opens a search result window with a copy of the criteria
// and runs the search in it; CurrentFilter is as it was afterwards. Both
// share the controls and the set list with its buttons, which keep named
// criteria in the filter file (tools/filterfile.h).
//
// The date edits take month, day and year separated by any of "/-,."; a
// stored date is shown in that form again, so OK on a set keeps its dates. A
// date that cannot be read is refused with a message, and nothing is stored
// or saved until it is mended.
//
// The VHS-C box adds the code H to the formats that pass. The record has no
// word of its own for the box: it is checked when the codes hold H, or when
// they are empty with every other box checked (the criteria that pass every
// tape).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gui/dialog.h"
#include "reelbook/tools/tapefilter.h"

class TComboBox;

inline constexpr int IDD_FILEFILTER = 6056;
inline constexpr int IDD_EDITFILTER = 20574;

class FileFilterDialog : public TDialog {
 public:
  // The set list and the texts above the criteria.
  static constexpr int IDC_SETLIST = 923;
  static constexpr int IDC_SETSLABEL = 1000;
  static constexpr int IDC_CATALOGPATH = 200;
  static constexpr int IDC_FILTERNAME = 924;
  // Date.
  static constexpr int IDC_DATEEXACT = 550;
  static constexpr int IDC_DATEBEFORE = 551;
  static constexpr int IDC_DATEAFTER = 552;
  static constexpr int IDC_DATERANGE = 553;
  static constexpr int IDC_DATEIGNORE = 105;
  static constexpr int IDC_DATEFROM = 769;
  static constexpr int IDC_DATETO = 770;
  // Artist and location.
  static constexpr int IDC_ARTISTALL = 150;
  static constexpr int IDC_ARTISTSELECTED = 151;
  static constexpr int IDC_ARTISTEXCLUDE = 152;
  static constexpr int IDC_ARTIST = 103;
  static constexpr int IDC_LOCATIONALL = 348;
  static constexpr int IDC_LOCATIONSELECTED = 349;
  static constexpr int IDC_LOCATIONEXCLUDE = 350;
  static constexpr int IDC_NOCASE = 109;
  static constexpr int IDC_LOCATION = 104;
  // Source and quality.
  static constexpr int IDC_SOURCEIGNORE = 913;
  static constexpr int IDC_SOURCE = 655;
  static constexpr int IDC_QUALITYIGNORE = 914;
  static constexpr int IDC_QUALITY = 249;
  static constexpr int IDC_ORBETTER = 910;
  static constexpr int IDC_EQUALTO = 911;
  static constexpr int IDC_ORWORSE = 912;
  // Formats.
  static constexpr int IDC_CASSETTE = 232;
  static constexpr int IDC_DAT = 233;
  static constexpr int IDC_VHS = 234;
  static constexpr int IDC_BETA = 235;
  static constexpr int IDC_8MM = 236;
  static constexpr int IDC_REELS = 237;
  static constexpr int IDC_VHSC = 238;
  // Buttons.
  static constexpr int IDC_RESET = 110;
  static constexpr int IDC_ADDSET = 920;
  static constexpr int IDC_RENAMESET = 921;
  static constexpr int IDC_SAVESET = 930;
  static constexpr int IDC_DELETESET = 922;
  static constexpr int IDC_HELP = 219;

  static constexpr int HELP_CATALOGFILTER = 15;
  static constexpr int HELP_DATASEARCH = 14;

  // The most characters the date edits, the artist and the location take.
  static constexpr int DATE_CHARS = 15;
  static constexpr int ARTIST_CHARS = 20;
  static constexpr int LOCATION_CHARS = 41;
  // The most characters of the set list's text that become a set's name.
  static constexpr int SET_NAME_CHARS = 30;

  // use: 0 the catalog filter, 1 the data search.
  FileFilterDialog(TWindow* parent, int resourceId, void* module, std::int16_t use);
  ~FileFilterDialog() override;

  void EvInitDialog() override;
  // OK: stores the criteria (catalog filter) or runs the data search. False
  // only while a date cannot be read.
  bool CanClose() override;
  const char* GetClassName() const override { return "FileFilterDialog"; }

  // The controls into target. False, with a message and target unchanged,
  // when a date edit the date mode reads holds no date.
  bool DialogToFilter(TAPEFILTER& target);
  void FilterToDialog(TAPEFILTER& source);
  void ResetFilter();
  void MarkFilterUnsaved();

  // Control handlers.
  void ShowArtistCombo();
  void HideArtistCombo();
  void ShowLocationCombo();
  void HideLocationCombo();
  void ToggleSourceIgnore();
  void ToggleQualityIgnore();
  void FormatBoxClicked();
  void SelectDateMode(int id);
  void ToggleDateIgnore();
  void Help();

  // The set list and its buttons.
  void SelectFilterSet();
  void SaveFilterSet();
  void AddFilterSet();
  void RenameFilterSet();
  void DeleteFilterSet();

  // The filter file through workFilter and filterRecordCount.
  std::int16_t CountFilterRecords();
  bool ReadFilterRecord(std::int16_t n);
  bool WriteFilterRecord(std::int16_t n);
  void CreateFilterFile();
  void LoadFilterSetNames();
  const std::string& FilterPath() const { return filterPath; }

  std::int16_t forDataSearch;
  TAPEFILTER workFilter;
  std::int16_t filterRecordCount = 0;

 protected:
  // Cancel closes without storing anything.
  void CmCancel() override;

 private:
  void Enable(int id, bool enable);
  void ShowItem(int id, bool show);
  void SetButtons(bool editName, bool deleteSet, bool addSet, bool saveSet);
  TComboBox* SetList() const;
  // The name the set-name dialog returns in workFilter.setName; false when
  // it was cancelled or left empty.
  bool AskSetName(std::int16_t editMode);
  // "Replace Existing Set?" for the name; true on Yes.
  bool ConfirmReplace(const char* name);
  // Writes workFilter as a new set at the end of the file and of the list;
  // false when it could not be written (the list is left as it was).
  bool AppendFilterSet();
  // The box of a write of the filter file that failed.
  void ReportUnsaved();
  // The data search's OK; false while a date cannot be read.
  bool RunDataSearch();

  std::string filterPath;
  // CurrentFilterSet as the dialog found it (kept in step with deletes): the
  // set of the criteria in force, which Cancel and a data search leave so.
  std::int16_t entryFilterSet = 0;
};

class EditFilterWin : public TDialog {
 public:
  static constexpr int IDC_NAME = 200;
  // The most characters of a name read on OK.
  static constexpr int NAME_CHARS = 31;

  EditFilterWin(TDialog* parent, int resourceId, void* module = nullptr);

  void EvInitDialog() override;
  // OK with a name stores it in nameBuffer; an empty name asks again
  // ("Invalid Data Entry"), whose Cancel closes with OK and the empty name.
  bool CanClose() override;
  const char* GetClassName() const override { return "EditFilterWin"; }

  std::int16_t editMode = 1;        // 1 a new name, 0 a rename
  char* nameBuffer = nullptr;       // the caller's name, NAME_CHARS + 1 bytes
  std::int16_t listControlId = 0;   // the caller's combo whose entries from 1 on are offered

 protected:
  void CmCancel() override;

 private:
  TDialog* owner;
};

// A stored filter date in the form the date edits take: "MM/DD/YYYY" with
// DateSeparator for a YYYYMMDD date, the stored text as it is otherwise.
std::string TypedFilterDate(const char* stored, std::size_t width);

// The frame's Filter and Data Search commands after their guards: the dialog
// runs modally over the owner for one run. The filter's OK leaves the new
// criteria in CurrentFilter and PendingFileName set to CatalogPath, so the
// caller re-opens the catalog; true on OK.
bool RunFilterDialog(TWindow* owner);
void RunDataSearchDialog(TWindow* owner);

// What the caption and the status bar say about the tape list's filter: the
// empty text while every tape is listed, else " (Filtered: <set>)" or
// " (Filtered)" for criteria not saved as a set.
std::string FilterCaptionSuffix();
// The status bar's text after a filtered open: how many tapes the filter
// passed of how many, and the criteria.
std::string FilterStatusText();
