// TapeFuncs: the tape field helpers that the add/edit tape, tape details and
// print-label dialogs inherit beside TDialog, and the reading of a typed date.
//
// The three dialogs give the same fields the same control ids (below).
// TapeFuncs has no window of its own: every operation works on the controls
// of hDlg, which the owning dialog sets in its EvInitDialog together with the
// year thresholds.
//
// Texts are record fields of fixed widths. The setters take the field itself
// (a char array), so they never read past it even when a record from a file
// fills the field without a terminator; what the user types comes back cut to
// the field's width in bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rbtape/rbtape.h"

class TListBox;
class TWindow;

// A typed date split into its stored parts, by the rules of the date field:
// month and day as two digits (a leading 0 for 1 to 9) or "??", the year as
// four digits or "????"; a two-digit year is in the 1900s when it lies in
// lowYearThresh to highYearThresh, else in the 2000s. The text is split at
// "/", "-", "," and "." (a run of them counts as one); each part's value is
// the decimal number it starts with. Returns 1 when all three parts were
// valid. month and day need 3 bytes, year 5.
std::int16_t SplitTypedDate(const char* text, std::int16_t lowYearThresh,
                            std::int16_t highYearThresh, char* month, char* day, char* year);

// The one place where the dialogs' Help buttons end up, with their context
// in the help file "Reelbook.hlp": the help page of the context, or the box
// that says help is not there.
void ShowDialogHelp(TWindow* dialog, int helpContext);

// The song slots that the two side-B lists offer for a tape's arrangement
// (and, for a DAT with two cassettes, its format): list 100 the slots 0 to
// tape1Last (-1: list 100 is not used), list 101 the slots of tape 2 when
// tape2. known is false for an arrangement outside the table; the dialogs
// then leave the lists as they are.
struct SideBLists {
  static constexpr int kSlots = 34;
  static constexpr int kTape2FirstSlot = 17;
  bool known = false;
  int tape1Last = -1;
  bool tape2 = false;
};
SideBLists SideBListsOf(const TAPE& tape);
// Empties the two side-B lists and fills them with the titles of those
// slots (both stay empty for an unknown arrangement); returns the slots.
SideBLists FillSideBLists(TListBox& list1, TListBox& list2, const TAPE& tape);

class TapeFuncs {
 public:
  // The controls shared by the dialogs that edit tape fields.
  static constexpr int IDC_ARTIST = 277;      // editable combo
  static constexpr int IDC_DATE = 247;        // edit
  static constexpr int IDC_LOCATION = 248;    // editable combo
  static constexpr int IDC_COMMENT1 = 251;    // edit
  static constexpr int IDC_COMMENT2 = 252;    // edit
  static constexpr int IDC_SOURCE = 655;      // drop-down list
  static constexpr int IDC_FORMAT = 656;      // drop-down list
  static constexpr int IDC_TAPECOUNT = 657;   // drop-down list
  static constexpr int IDC_GENERATION = 250;  // drop-down list
  static constexpr int IDC_QUALITY = 249;     // drop-down list
  static constexpr int IDC_SIDEB1 = 100;      // list box: slots of tape 1
  static constexpr int IDC_SIDEB2 = 101;      // list box: slots 17 to 33 of tape 2
  static constexpr int IDC_NR_FIRST = 600;    // radio buttons 600 + noiseReductionIndex
  static constexpr int IDC_NR_LAST = 613;
  static constexpr int IDC_HELP = 219;

  // The longest texts read back from the text controls.
  static constexpr int ARTIST_CHARS = 20;
  static constexpr int DATE_CHARS = 15;

  // The slot that stands for "no side B chosen" on each tape.
  static constexpr std::int16_t SIDEB1_NONE = 6;
  static constexpr std::int16_t SIDEB2_NONE = 6 + 17;

  TWindow* owner = nullptr;  // the owning dialog's window object
  std::int16_t lowYearThresh = 50;
  std::int16_t highYearThresh = 99;
  TWindow* hDlg = nullptr;  // the dialog whose controls the operations address

  // --- choice lists: each appends to a list just made empty; an entry's
  // position is the value stored in the TAPE.
  // "Two Tapes" ... "1 DAT/ 2 Cass." (arrangement 0 to 4), and "< default >"
  // as position 5 when withDefault is non-zero.
  void FillTapeCountCombo(std::int16_t withDefault);
  void FillFormatCombo();      // positions 0 to 6: "C", "D", "V", "8", "B", "H", "R"
  void FillSourceCombo();      // 15 entries, sourceIndex 0 to 14
  void FillGenerationCombo();  // 19 entries, generationIndex 0 to 18

  // --- single fields
  // Cuts the blanks (code 32 only) at the end of the text, in place.
  static void TrimTrailingBlanks(char* text, std::size_t width);
  template <std::size_t N>
  static void TrimTrailingBlanks(char (&text)[N]) {
    TrimTrailingBlanks(text, N);
  }

  // out := the artist typed, at most 20 characters (out holds 21 bytes).
  void GetArtist(char* out);
  // Each trims the caller's text in place, then shows it.
  template <std::size_t N>
  void SetArtist(char (&artist)[N]) {
    SetTrimmedText(IDC_ARTIST, artist, N);
  }
  template <std::size_t N>
  void SetDate(char (&date)[N]) {
    SetTrimmedText(IDC_DATE, date, N);
  }
  template <std::size_t N>
  void SetLocation(char (&location)[N]) {
    SetTrimmedText(IDC_LOCATION, location, N);
  }
  template <std::size_t N>
  void SetComment1(char (&comment)[N]) {
    SetTrimmedText(IDC_COMMENT1, comment, N);
  }
  template <std::size_t N>
  void SetComment2(char (&comment)[N]) {
    SetTrimmedText(IDC_COMMENT2, comment, N);
  }

  // The selected position of 657, -1 when none.
  std::int16_t GetTapeCount() const;
  void SetTapeCount(std::int16_t n);

  // The one-letter code of the selected format into out (2 bytes); out is
  // left as it was when nothing is selected.
  void GetFormatCode(char* out) const;
  // Trims the code in place and selects its format: the last of "C", "D",
  // "V", "8", "B", "H", "R" (in this order) that occurs in it, "Cassette"
  // when none does.
  template <std::size_t N>
  void SetFormatCode(char (&code)[N]) {
    SetFormatCode(code, N);
  }
  void SetFormatCode(char* code, std::size_t width);

  // The first side-B slot of each tape: the selected line of 100, or of 101
  // plus 17; SIDEB1_NONE and SIDEB2_NONE when nothing is selected.
  std::int16_t GetTape1SideB() const;
  std::int16_t GetTape2SideB() const;
  void SetTape1SideB(std::int16_t slot);
  void SetTape2SideB(std::int16_t slot);

  // Checks radio button 600 + n and unchecks the others of 600 to 613.
  void SetNoiseReduction(std::int16_t n);

  // The date field as a stored date: year, month and day, 8 characters with
  // "?" for an invalid part, written into out (9 bytes) in every case.
  // Returns 1 when all three parts were valid, else 0. An empty field counts
  // as "??-??-??".
  std::int16_t ReadDateField(char* out);

 protected:
  // The control with the id in hDlg, or null.
  TWindow* Control(int id) const;

 private:
  void SetTrimmedText(int id, char* text, std::size_t width);
  void AddEntries(int id, const char* const* texts, int count);
  void SelectEntry(int id, int index);
  int SelectedEntry(int id) const;
};
