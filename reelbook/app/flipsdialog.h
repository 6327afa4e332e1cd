// FlipsDialog: the tape details dialog. It edits the fields of CurrentTape
// that the add/edit tape dialog does not show: format, source, generation,
// quality, the number and arrangement of the tapes, noise reduction (or
// speed, or sample rate) and the first song of side B of each tape.
//
// The add/edit dialog copies its tape into CurrentTape, runs this dialog
// modally and, after IDOK, takes the tape-data group back (TAPE::CopyFlipData).
// Format, arrangement and the side-B songs go into CurrentTape as soon as
// they change, so that an open label preview shows them at once; OK takes the
// rest. Cancel keeps the changes made so far in CurrentTape.
#pragma once

#include "platform/gui/dialog.h"
#include "reelbook/app/tapefuncs.h"

class TApplication;

inline constexpr int IDD_FLIPS = 23438;

class FlipsDialog : public TDialog, public TapeFuncs {
 public:
  // The captions and groups around the two side-B lists.
  static constexpr int IDC_SIDEB1_CAPTION = 102;
  static constexpr int IDC_SIDEB2_CAPTION = 103;
  static constexpr int IDC_TAPE1_GROUP = 104;
  static constexpr int IDC_TAPE2_GROUP = 105;
  static constexpr int HELP_CONTEXT = 16;

  // Disables the main frame until the destructor; module is the program
  // (AppInstance).
  FlipsDialog(TWindow* parent, int resourceId, TApplication* module);
  ~FlipsDialog() override;

  void EvInitDialog() override;
  const char* GetClassName() const override;
  // OK: noise reduction, arrangement, format, side-B songs, generation,
  // source and quality into CurrentTape. Always closes.
  bool CanClose() override;

 protected:
  // Cancel and the window's close take nothing more into CurrentTape.
  void CmCancel() override;

 private:
  void FormatChanged();
  void TapeCountChanged();
  void SideB1Changed();
  void SideB2Changed();

  // Fills both side-B lists from the titles of CurrentTape and shows the ones
  // its arrangement uses, then selects the side-B songs.
  void FillSongLists();
  void ShowSide(int list, int caption, int group, bool show);
  void FillQualityList();
  // The layout the label draws the songs in follows the tape's format and
  // arrangement; an open preview is redrawn.
  void TapeLayoutChanged();
  void RefreshPreview();

  bool frameDisabled_ = false;
  // Whether FillSongLists shows each list (a hidden list leaves its field alone).
  bool list1Shown_ = true;
  bool list2Shown_ = true;
};
