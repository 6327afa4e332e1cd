// DarIde_RBFonts: the label fonts dialog (23439). It shows the fonts of the
// current tape's label (a face and a size for each of six label fields, and
// the front size of the date/set and the spine size of the location), lets
// the user change, preview and save them, and gives access to the font
// groups, the default label fonts and the copy into many tapes.
//
// It exists once for the whole run (LabelFontsWindow): the frame makes it
// hidden at its set-up, Select Label Fonts shows it, Close only hides it.
// Whenever another tape becomes current it reloads, after offering to save
// unsaved changes into the tape it showed.
//
// Unlike the old dialog:
// - a stored face or size that no item of its combo equals is shown as an
//   item of its own and written back unchanged; sizes match exactly, faces
//   without regard to case (so 3 never shows as 30, nor Arial as Arial
//   Narrow);
// - the tape shown is known by its catalog and its record, and is
//   forgotten when the catalog is opened again (also after a pack or a
//   sort) or the tape is deleted: unsaved changes are never written into
//   whatever tape has that number now;
// - a save writes only the fonts into the record as the file holds it, and
//   an open add/edit dialog on that record takes the written fonts, so its
//   own later save does not put the old ones back;
// - a write that fails says so and changes nothing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/dialog.h"
#include "rbtape/rbtape.h"
#include "reelbook/app/tapelist.h"
#include "reelbook/tools/fontgroups.h"

class TFont;

inline constexpr int IDD_LABELFONTS = 23439;

// The fourteen values the dialog shows, as a tape or a font group holds them.
struct LabelFontValues {
  std::string faces[6];  // Date/Set, Location, Artist, Song Titles, Tape Data, Comments
  // Date/Set front and spine, Location front and spine, Artist, Song Titles,
  // Tape Data, Comments.
  std::int16_t sizes[8] = {};
};
LabelFontValues LabelFontValuesOf(const TAPE& tape);
LabelFontValues LabelFontValuesOf(const FONTGROUP& group);
// What the dialog shows for a tape: its values, with the spine size of the
// location half its front size and the front size of the date/set its spine
// size where the tape has none (below 2). The tape itself is left as it is;
// a save stores what is shown.
LabelFontValues ValuesToShow(const TAPE& tape);
// Only the faces and heights of slots 0 to 5 and the two extra sizes change.
void PutLabelFontValues(const LabelFontValues& values, TAPE& tape);
void PutLabelFontValues(const LabelFontValues& values, FONTGROUP& group);

class DarIde_RBFonts : public TDialog, public TapeFollower {
 public:
  static constexpr int IDC_TAPETEXT = 1085;
  static constexpr int IDC_SAMPLE = 39;
  static constexpr int IDC_GROUPS = 35;
  static constexpr int IDC_CLOSE = 500;
  static constexpr int IDC_SAVE = 257;
  static constexpr int IDC_PREVIEW = 255;
  static constexpr int IDC_COPY = 108;
  static constexpr int IDC_ADDGROUP = 33;
  static constexpr int IDC_SAVEGROUP = 31;
  static constexpr int IDC_EDITGROUP = 32;
  static constexpr int IDC_DELETEGROUP = 34;
  static constexpr int IDC_GETDEFAULT = 109;
  static constexpr int IDC_MAKEDEFAULT = 259;
  static constexpr int IDC_RESETDEFAULT = 30;
  static constexpr int IDC_HELP = 219;
  static constexpr int HELP_CONTEXT = 3;

  // The face combos, in the order of LabelFontValues::faces, and the size
  // combos, in the order of its sizes.
  static constexpr int FaceCombos[6] = {1069, 1070, 1080, 1071, 1073, 1072};
  static constexpr int SizeCombos[8] = {1082, 1074, 1075, 1079, 1081, 1076, 1078, 1077};

  DarIde_RBFonts(TWindow* parent, int resourceId);
  ~DarIde_RBFonts() override;

  void EvInitDialog() override;
  const char* GetClassName() const override;
  // The choices shown go into CurrentTape; the dialog no longer counts as set up.
  bool CanClose() override;
  void CurrentTapeChanged(Change change) override;

  // Shows CurrentTape, after offering to save the changes of the tape shown.
  void ReloadForCurrentTape();
  // 1 when a combo shows another value than at the last snapshot.
  std::int16_t HaveFontsChanged() const;
  void FontsToCurrentTape();
  void FontsToTape(TAPE& tape) const;
  void SnapshotFonts();
  // The tape shown is no longer to be saved into (its catalog was opened
  // again, or it was deleted).
  void ForgetShownTape();

  // The buttons.
  void SaveFontsToTape();
  void PreviewFonts();
  void CloseFontsDialog();
  void RunCopyFonts();
  void GetDefaultFonts();
  void MakeDefaultFonts();
  void ResetDefaultFonts();
  // The font groups (combo 35 and its buttons).
  void LoadFontGroupNames();
  void SelectFontGroup();
  void AddFontGroup();
  void SaveFontGroup();
  void RenameFontGroup();
  void DeleteFontGroup();
  void FontsToGroup(FONTGROUP& group) const;
  void GroupToFonts(const FONTGROUP& group);

  // The values the combos show, and shows values (a value no item equals
  // becomes an item of its own).
  LabelFontValues ShownValues() const;
  void ShowValues(const LabelFontValues& values);
  void ShowFontSample(const char* face, const char* text);

  FONTGROUP groupBuffer{};
  int groupCount = 0;

  // The tape shown: its catalog and record, the tape-list line selected for
  // it, its artist and short date. Valid only while shownValid.
  bool shownValid = false;
  std::string shownCatalog;
  std::int16_t shownRecord = 0;
  int shownLine = -1;
  std::string shownArtist;
  std::string shownDate;
  bool firstReload = true;

 protected:
  // Escape and the title bar's close hide the dialog as Close does.
  void CmCancel() override;

 private:
  void ShowFace(int id, const std::string& face);
  void ShowSize(int id, std::int16_t size);
  std::string ReadFace(int id) const;
  std::int16_t ReadSize(int id) const;
  void FaceChosen(int index);
  // Writes the fonts shown into record (fonts only, as the file holds it
  // now); the line hint finds its tape-list line. False when nothing was
  // written (the user has been told).
  bool WriteFontsToRecord(std::int16_t record, int lineHint);
  // On a Yes to the save question: the fonts go into the tape shown.
  void OfferToSaveShown();
  bool ShownTapeSavable() const;
  void EnableGroupEdits(bool enable);
  void ShowGroupsFileError();

  LabelFontValues snapshot_;
  std::map<int, std::string> extraItems_;  // per combo: the item added for a value no item equals
  std::unique_ptr<TFont> sampleFont_;
};

// The frame's side. Made hidden at the frame's set-up (the frame its parent
// when MainWindowAsParent is on); false when it could not be made.
bool CreateLabelFontsWindow(TWindow* mainFrame);
// Select Label Fonts: restores the dialog and gives it the focus.
void ShowLabelFontsWindow();
// Close Child Windows, the delete, an add/edit dialog closing on a new tape.
void HideLabelFontsWindow();
// Program end (and before it is made again).
void DeleteLabelFontsWindow();
// The preferences changed the windows' parent: the dialog is made again with
// the new one (its choices go into CurrentTape first) and shown when show.
void RebuildLabelFontsWindow(TWindow* mainFrame, bool show);
// A catalog is opened (and so after a pack or a sort): the tape shown is forgotten.
void ForgetLabelFontsTape();
// The tape changed in the add/edit dialog (CurrentTape holds it).
void ReloadLabelFonts();
// The add/edit dialog's save: when the fonts dialog has unsaved choices,
// they go into CurrentTape and then into the tape given. True when they did.
bool TakeUnsavedLabelFonts(TAPE& tape);
// The faces the other dialogs offer: those the fonts dialog collected
// (FontFaceList), or the installed ones it would collect while it has none.
std::vector<std::string> OfferedFontFaces();
