// Reading the settings at start-up and writing the keys the program owns.
#include "reelbook/app/settings.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/fieldtext.h"
#include "platform/core/profile.h"
#include "reelbook/app/globals.h"

namespace {

// The five list-font sections, in the order of ListBoxFonts.
struct ListFontKeys {
  const char* section;
  const char* faceKey;
  const char* sizeKey;
};
// Index i addresses this table and ListBoxFonts alike, so the rows must keep that array's order. A
// row too many does not compile, but a missing one does and leaves null pointers as its section
// and keys.
constexpr ListFontKeys kListFontKeys[LISTBOX_FONT_COUNT] = {
    {"MainListBox", "MainListBoxFont", "MainListBoxFontSize"},
    {"SongSearchListBox", "SongSearchListBoxFont", "SongSearchListBoxFontSize"},
    {"MultiSearchListBox", "MultiSearchListBoxFont", "MultiSearchListBoxFontSize"},
    {"DataSearchListBox", "DataSearchListBoxFont", "DataSearchListBoxFontSize"},
    {"SongListBox", "SongListBoxFont", "SongListBoxFontSize"},
};

constexpr char kDefaultListFace[] = "Fixedsys";
constexpr int kDefaultListFontSize = 10;

// DateDelimiter 0 to 3.
constexpr char kDateSeparators[] = {'/', '-', '.', ','};

// Delimiter 2 gives '.', while -1 or 7 falls back to '/'. The limit 3 here and the 4 in
// delimiterOfSeparator must both follow the table's length.
char separatorOfDelimiter(int delimiter) {
  if (delimiter < 0 || delimiter > 3) return kDateSeparators[0];
  return kDateSeparators[delimiter];
}

// The inverse of separatorOfDelimiter: '.' gives 2. A character outside the table gives 0, so '/'
// is what gets stored.
int delimiterOfSeparator(char separator) {
  for (int i = 0; i < 4; ++i)
    if (kDateSeparators[i] == separator) return i;
  return 0;
}

// The result is 16 bits wide and signed. A key whose values may exceed 32767 must be cast back to
// unsigned by the caller, as the preview zoom is.
std::int16_t readMain(const char* key, int defaultValue) {
  return plat::readProfileInt(IniSection, key, defaultValue, IniFileName);
}

std::int16_t readLabel(const char* key, int defaultValue) {
  return plat::readProfileInt(LABEL_PRINT_SECTION, key, defaultValue, IniFileName);
}

// Collects the results of a run of writes: one failure makes the run fail.
class Writes {
 public:
  void mainKey(const char* key, long value) { number(IniSection, key, value); }
  void labelKey(const char* key, long value) { number(LABEL_PRINT_SECTION, key, value); }
  void number(const char* section, const char* key, long value) {
    // The &= always makes the write and then keeps an earlier failure. Written with &&, the first
    // failure would skip the remaining keys.
    ok_ &= plat::writeProfileInt(section, key, value, IniFileName);
  }
  void text(const char* section, const char* key, const std::string& value) {
    ok_ &= plat::writeProfileString(section, key, value.c_str(), IniFileName);
  }
  bool ok() const { return ok_; }

 private:
  bool ok_ = true;
};

}  // namespace

long PreviewZoomPercent(float factor) {
  // NaN and the infinities have no percentage, so they are stored as 100, the same value a missing
  // key reads as.
  if (!std::isfinite(factor)) return 100;
  // The product is exact in double: a float has 24 significant bits.
  double exact = static_cast<double>(factor) * 100.0;
  // A long may have only 32 bits, and converting a double beyond its range is undefined, so both
  // ends are clamped first.
  if (exact >= 2147483647.0) return 2147483647L;
  if (exact <= -2147483648.0) return -2147483647L - 1;
  long percent = static_cast<long>(exact);  // toward zero
  // A stored percentage n reads back as the float nearest to n / 100, which
  // may lie just below it; truncating that would lose one percent per run.
  long next = exact >= 0 ? percent + 1 : percent - 1;
  // The candidate is turned into a float exactly as ReadFrameSettings does it, by a double
  // division by 100.0 and one rounding; the two must stay alike or the match fails. For a stored
  // 29 the product truncates to 28, next is 29, and 29 / 100 gives the same float, so 29 is
  // returned. For 1.5 the product is 150, 1.51 does not match, and 150 stays.
  if (static_cast<float>(static_cast<double>(next) / 100.0) == factor) percent = next;
  return percent;
}

// Separate from ReadFrameSettings, which leaves Cool3D alone, because the value is wanted while
// the main frame is still being built.
void ReadCool3D() { Cool3D = readMain("Cool3D", 1); }

void ReadFrameSettings() {
  MainWindowAsParent = readMain("MainWindowAsParent", 1);

  // The percentage is unsigned: "65535" is 655.35, not -0.01.
  auto zoom = static_cast<std::uint16_t>(readLabel("PreviewZoom", 100));
  PreviewZoomFactor = static_cast<float>(zoom / 100.0);
  LabelPrefs.printComments = readLabel("Comments", 1);
  LabelPrefs.printQuality = readLabel("Quality", 1);
  LabelPrefs.printGeneration = readLabel("Generation", 1);
  LabelPrefs.printPersonalData = readLabel("PersonalData", 1);

  DragWarning = readMain("DragWarning", 1);
  ExitWarning = readMain("ExitWarning", 1);
  SortWarning = readMain("SortWarning", 1);
  DeleteWarning = readMain("DeleteWarning", 1);
  SaveWarning = readMain("SaveWarning", 1);
  UseBeeps = readMain("UseBeeps", 1);
  // Kept local because the program works with the character, not the index; it is converted at the
  // end, and WritePreferenceSettings turns the character back into an index.
  std::int16_t dateDelimiter = readMain("DateDelimiter", 0);
  DateFormat = readMain("DateFormat", 0);
  SavesCloseDlgs = readMain("SavesCloseDlgs", 1);
  ReadSongsAtOpen = readMain("ReadSongsAtOpen", 1);
  VerifyAbortedProcedures = readMain("VerifyAbortedProcedures", 1);
  UseLetterGradeSystem = readMain("UseLetterGradeSystem", 0);
  LabelPrefs.useWeekdayNames = readMain("UseWeekdayNames", 1);
  LowYearThresh = readMain("LowYearThresh", 50);
  HighYearThresh = readMain("HighYearThresh", 99);

  LabelPrefs.invertComments = readLabel("InvertComments", 1);
  UseLocalSettings = readLabel("UseLocalSettings", 1);
  LabelPrefs.outlineType = readLabel("OutlineType", 0);
  LabelPrefs.foldLineType = readLabel("FoldLineType", 0);
  LabelPrefs.otherLineType = readLabel("OtherLineType", 0);
  LabelPrefs.defaultSongFormat = readLabel("DefaultSongFormat", 3);

  // The size of the face field is passed along as the limit for the text read into it.
  for (int i = 0; i < LISTBOX_FONT_COUNT; ++i)
    plat::readProfileString(kListFontKeys[i].section, kListFontKeys[i].faceKey, kDefaultListFace,
                            ListBoxFonts[i].face, sizeof ListBoxFonts[i].face, IniFileName);
  for (int i = 0; i < LISTBOX_FONT_COUNT; ++i)
    ListBoxFonts[i].size = plat::readProfileInt(kListFontKeys[i].section, kListFontKeys[i].sizeKey,
                                                kDefaultListFontSize, IniFileName);

  // An unknown delimiter must not leave the separator NUL: that would cut
  // every short date after its month.
  DateSeparator = separatorOfDelimiter(dateDelimiter);
  LabelPrefs.dateSeparator = DateSeparator;
}

bool WriteShutdownSettings(int left, int top, int right, int bottom, int maximizeState) {
  Writes w;
  w.mainKey("X", left);
  w.mainKey("Y", top);
  // W and H receive the right and bottom edges: a frame from 240 to 1680 stores W as 1680, not its
  // width of 1440. StartupRectangle relies on this.
  w.mainKey("W", right);
  w.mainKey("H", bottom);
  w.mainKey("Maximize", maximizeState);
  w.labelKey("PreviewZoom", PreviewZoomPercent(PreviewZoomFactor));
  w.mainKey("Cool3D", Cool3D);
  return w.ok();
}

// The values come from the globals, so a caller must put its changes there first. Key names and
// sections have to match those in ReadFrameSettings and ReadCool3D, or a saved option is not found
// at the next start.
bool WritePreferenceSettings() {
  Writes w;
  w.mainKey("DeleteWarning", DeleteWarning);
  w.mainKey("DragWarning", DragWarning);
  w.mainKey("SaveWarning", SaveWarning);
  w.mainKey("SortWarning", SortWarning);
  w.mainKey("ExitWarning", ExitWarning);
  w.mainKey("UseBeeps", UseBeeps);
  w.labelKey("Comments", LabelPrefs.printComments);
  w.labelKey("InvertComments", LabelPrefs.invertComments);
  w.labelKey("Generation", LabelPrefs.printGeneration);
  w.labelKey("Quality", LabelPrefs.printQuality);
  w.labelKey("UseLocalSettings", UseLocalSettings);
  w.labelKey("PersonalData", LabelPrefs.printPersonalData);
  w.mainKey("SavesCloseDlgs", SavesCloseDlgs);
  w.mainKey("VerifyAbortedProcedures", VerifyAbortedProcedures);
  w.mainKey("ReadSongsAtOpen", ReadSongsAtOpen);
  w.mainKey("Cool3D", Cool3D);
  w.mainKey("UseWeekdayNames", LabelPrefs.useWeekdayNames);
  w.labelKey("DefaultSongFormat", LabelPrefs.defaultSongFormat);
  w.mainKey("UseLetterGradeSystem", UseLetterGradeSystem);
  // Stores the index, so '-' is written as 1. An out-of-range number in the file was read as '/'
  // and is replaced by 0 here.
  w.mainKey("DateDelimiter", delimiterOfSeparator(DateSeparator));
  w.mainKey("MainWindowAsParent", MainWindowAsParent);
  w.mainKey("DateFormat", DateFormat);
  w.mainKey("LowYearThresh", LowYearThresh);
  w.mainKey("HighYearThresh", HighYearThresh);
  w.labelKey("PreviewZoom", PreviewZoomPercent(PreviewZoomFactor));
  for (int i = 0; i < LISTBOX_FONT_COUNT; ++i) {
    const LISTBOXFONT& font = ListBoxFonts[i];
    // The face is a fixed-size field, so its length is taken within the field's size instead of
    // relying on a closing NUL.
    w.text(kListFontKeys[i].section, kListFontKeys[i].faceKey,
           std::string(font.face, plat::fieldLength(font.face, sizeof font.face)));
    w.number(kListFontKeys[i].section, kListFontKeys[i].sizeKey, font.size);
  }
  return w.ok();
}
