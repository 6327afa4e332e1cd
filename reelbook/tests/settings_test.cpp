// The program's settings: the start-up reads with their defaults, the list
// fonts, the date separator and the preview zoom, and the shutdown and
// preferences writers read back through the start-up reads.
#include "reelbook/app/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/profile.h"
#include "platform/testsupport/tempdir.h"
#include "reelbook/app/globals.h"

// Fields of the packed LABELPREFS are read as values (int(f)): the test macros
// take references, which would be misaligned.

namespace {

// One integer key: where it lives, its default, whether the preferences
// dialog writes it, and the global it is read into.
struct IntSetting {
  const char* section;
  const char* key;
  int defaultValue;
  bool preferences;
  // Captureless lambdas convert to these plain function pointers, so a row can carry its own read
  // and write of a global without holding a pointer or reference to it. The pair lets the tests
  // loop over every row the same way.
  int (*get)();
  void (*set)(int);
};

// Expands to two initializers, the getter and the setter, which fill the last two fields of a row;
// the comma between them is part of the expansion. The setter narrows to 16 bits first, so test
// values must fit that range.
#define GLOBAL(g) [] { return int(g); }, [](int v) { g = static_cast<std::int16_t>(v); }

// Row order matters to the tests that number their values: Cool3D is row 1 and SongListBoxFontSize
// row 31. Key names must be unique even across sections, because those tests store their expected
// values by key alone.
const std::vector<IntSetting>& intSettings() {
  static const std::vector<IntSetting> table = {
      {"Reelbook", "Cool3D", 1, true, GLOBAL(Cool3D)},
      {"Reelbook", "MainWindowAsParent", 1, true, GLOBAL(MainWindowAsParent)},
      {"Label Print", "Comments", 1, true, GLOBAL(LabelPrefs.printComments)},
      {"Label Print", "Quality", 1, true, GLOBAL(LabelPrefs.printQuality)},
      {"Label Print", "Generation", 1, true, GLOBAL(LabelPrefs.printGeneration)},
      {"Label Print", "PersonalData", 1, true, GLOBAL(LabelPrefs.printPersonalData)},
      {"Reelbook", "DragWarning", 1, true, GLOBAL(DragWarning)},
      {"Reelbook", "ExitWarning", 1, true, GLOBAL(ExitWarning)},
      {"Reelbook", "SortWarning", 1, true, GLOBAL(SortWarning)},
      {"Reelbook", "DeleteWarning", 1, true, GLOBAL(DeleteWarning)},
      {"Reelbook", "SaveWarning", 1, true, GLOBAL(SaveWarning)},
      {"Reelbook", "UseBeeps", 1, true, GLOBAL(UseBeeps)},
      {"Reelbook", "DateFormat", 0, true, GLOBAL(DateFormat)},
      {"Reelbook", "SavesCloseDlgs", 1, true, GLOBAL(SavesCloseDlgs)},
      {"Reelbook", "ReadSongsAtOpen", 1, true, GLOBAL(ReadSongsAtOpen)},
      {"Reelbook", "VerifyAbortedProcedures", 1, true, GLOBAL(VerifyAbortedProcedures)},
      {"Reelbook", "UseLetterGradeSystem", 0, true, GLOBAL(UseLetterGradeSystem)},
      {"Reelbook", "UseWeekdayNames", 1, true, GLOBAL(LabelPrefs.useWeekdayNames)},
      {"Reelbook", "LowYearThresh", 50, true, GLOBAL(LowYearThresh)},
      {"Reelbook", "HighYearThresh", 99, true, GLOBAL(HighYearThresh)},
      {"Label Print", "InvertComments", 1, true, GLOBAL(LabelPrefs.invertComments)},
      {"Label Print", "UseLocalSettings", 1, true, GLOBAL(UseLocalSettings)},
      // The line types belong to the print-label dialog.
      {"Label Print", "OutlineType", 0, false, GLOBAL(LabelPrefs.outlineType)},
      {"Label Print", "FoldLineType", 0, false, GLOBAL(LabelPrefs.foldLineType)},
      {"Label Print", "OtherLineType", 0, false, GLOBAL(LabelPrefs.otherLineType)},
      {"Label Print", "DefaultSongFormat", 3, true, GLOBAL(LabelPrefs.defaultSongFormat)},
      {"MainListBox", "MainListBoxFontSize", 10, true, GLOBAL(ListBoxFonts[0].size)},
      {"SongSearchListBox", "SongSearchListBoxFontSize", 10, true, GLOBAL(ListBoxFonts[1].size)},
      {"MultiSearchListBox", "MultiSearchListBoxFontSize", 10, true, GLOBAL(ListBoxFonts[2].size)},
      {"DataSearchListBox", "DataSearchListBoxFontSize", 10, true, GLOBAL(ListBoxFonts[3].size)},
      {"SongListBox", "SongListBoxFontSize", 10, true, GLOBAL(ListBoxFonts[4].size)},
  };
  return table;
}

#undef GLOBAL

struct FaceKey {
  const char* section;
  const char* key;
};
// Entry i names the face of ListBoxFonts[i], in the same order as the font size rows above. The
// names label failures in the loops over the fonts, so a different order would blame the wrong
// key.
constexpr FaceKey kFaceKeys[LISTBOX_FONT_COUNT] = {
    {"MainListBox", "MainListBoxFont"},
    {"SongSearchListBox", "SongSearchListBoxFont"},
    {"MultiSearchListBox", "MultiSearchListBoxFont"},
    {"DataSearchListBox", "DataSearchListBoxFont"},
    {"SongListBox", "SongListBoxFont"},
};

// The length is bounded by the array, so a face that fills it without a closing NUL is still read
// correctly.
std::string face(int index) {
  return std::string(ListBoxFonts[index].face,
                     ::strnlen(ListBoxFonts[index].face, sizeof ListBoxFonts[index].face));
}

void setFace(int index, const std::string& text) {
  // Clearing first keeps the tail of a longer earlier name from showing behind a shorter one.
  std::memset(ListBoxFonts[index].face, 0, sizeof ListBoxFonts[index].face);
  // Text longer than the array is cut to its size. Text that fills it leaves no NUL, which face()
  // allows for.
  std::memcpy(ListBoxFonts[index].face, text.data(),
              std::min(text.size(), sizeof ListBoxFonts[index].face));
}

// Every global the reads fill, set to values no read gives.
void scrambleSettingGlobals() {
  // No row has -7 as its default and no test stores it, so a key that a read skips is noticed.
  for (const IntSetting& s : intSettings()) s.set(-7);
  for (int i = 0; i < LISTBOX_FONT_COUNT; ++i) setFace(i, "scrambled");
  PreviewZoomFactor = -1.0f;
  DateSeparator = 0;
  LabelPrefs.dateSeparator = 0;
}

// Cool3D has a read of its own, so both calls are needed to cover the whole table.
void readAtStartUp() {
  ReadCool3D();
  ReadFrameSettings();
}

// Points REELBOOK_HOME at a temporary directory, so reads and writes of the settings go to a
// reelbook.ini there. GoogleTest builds a new fixture for each test, so each one starts with no
// settings file until it writes one.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override { useHome(dir_.path()); }
  void TearDown() override {
    plat::flushProfileCache();
    if (savedHome_)
      ::setenv("REELBOOK_HOME", savedHome_->c_str(), 1);
    else
      ::unsetenv("REELBOOK_HOME");
  }

  void useHome(const std::string& path) {
    if (!savedHome_)
      if (const char* home = std::getenv("REELBOOK_HOME")) savedHome_ = home;
    ::setenv("REELBOOK_HOME", path.c_str(), 1);
    // Without the flush, a read could still be answered from what was cached under the previous
    // directory.
    plat::flushProfileCache();
  }

  std::string iniPath() const { return dir_.file("reelbook.ini"); }

  // Writes the sections in the order given, each with its lines.
  void writeIni(const std::vector<std::pair<std::string, std::vector<std::string>>>& sections) {
    std::string text;
    for (const auto& [name, lines] : sections) {
      text += "[" + name + "]\r\n";
      for (const auto& line : lines) text += line + "\r\n";
    }
    plat::testing::writeText(iniPath(), text);
    // The text went to disk without passing through the profile functions, so the cache must be
    // dropped before the next read can see it.
    plat::flushProfileCache();
  }

  // A key's value as the file holds it, read afresh from disk.
  std::string stored(const char* section, const char* key) {
    plat::flushProfileCache();
    // The marker default tells an absent key from one stored with an empty value.
    return plat::readProfileString(section, key, "<missing>", IniFileName);
  }

  plat::testing::TempDir dir_;
  std::optional<std::string> savedHome_;
};

TEST_F(Settings, WithoutASettingsFileEveryKeyTakesItsDefault) {
  // Without this, a global that already held its default would pass even if no read touched it.
  scrambleSettingGlobals();
  readAtStartUp();

  for (const IntSetting& s : intSettings()) EXPECT_EQ(s.get(), s.defaultValue) << s.key;
  for (int i = 0; i < LISTBOX_FONT_COUNT; ++i) EXPECT_EQ(face(i), "Fixedsys") << kFaceKeys[i].key;
  EXPECT_EQ(PreviewZoomFactor, 1.0f);
  EXPECT_EQ(DateSeparator, '/');
  EXPECT_EQ(int(LabelPrefs.dateSeparator), '/');
  EXPECT_FALSE(std::filesystem::exists(iniPath())) << "reading wrote the settings file";
}

TEST_F(Settings, EveryKeyReachesItsOwnGlobal) {
  // Distinct values, so that two keys read into each other's global show.
  std::map<std::string, std::vector<std::string>> lines;
  // Expected values by key, filled in the same pass that builds the file's lines.
  std::map<std::string, int> expected;
  int value = 200;
  for (const IntSetting& s : intSettings()) {
    int v = ++value;
    // The counter still advances here: this is row 27, which would get 227 but takes -12, and the
    // next row gets 228. The first row gets 201 and the last 231. Keys whose default is 0 or 1 get
    // such numbers too, so the reads must store them without reducing them to 0 or 1.
    if (std::string(s.key) == "MainListBoxFontSize") v = -12;  // a character height, kept as it is
    lines[s.section].push_back(std::string(s.key) + "=" + std::to_string(v));
    expected[s.key] = v;
  }
  // The braces select the vector's iterator-range constructor, which copies the map's entries. The
  // map has gathered the interleaved rows by section, so each section header is written once, in
  // name order.
  writeIni({lines.begin(), lines.end()});

  scrambleSettingGlobals();
  readAtStartUp();
  for (const IntSetting& s : intSettings()) EXPECT_EQ(s.get(), expected[s.key]) << s.key;
}

TEST_F(Settings, ListFacesAreReadWithAtMost31Characters) {
  const std::string longFace = "Extraordinarily Condensed Monospace Sans";  // 40 characters
  ASSERT_EQ(longFace.size(), 40u);
  writeIni({{"MainListBox", {"MainListBoxFont=" + longFace}},
            {"DataSearchListBox", {"DataSearchListBoxFont=Courier New"}}});

  scrambleSettingGlobals();
  ReadFrameSettings();
  // The first 31 characters are "Extraordinarily Condensed Monos".
  EXPECT_EQ(face(LISTFONT_MAIN), longFace.substr(0, 31));
  EXPECT_EQ(face(LISTFONT_DATASEARCH), "Courier New");
  // A section missing from the file gives its own font the default and leaves the faces read from
  // other sections alone.
  EXPECT_EQ(face(LISTFONT_SONGSEARCH), "Fixedsys");
  EXPECT_EQ(face(LISTFONT_SONGWINDOW), "Fixedsys");
}

// Negative text wraps as a 16-bit unsigned number: -1 becomes 65535 and -100 becomes 65536 - 100 =
// 65436. The factor is the percentage over 100, so 250 gives 2.5.
TEST_F(Settings, PreviewZoomIsReadAsAnUnsignedPercentage) {
  struct Case {
    const char* text;
    int percent;
  };
  for (const Case& c : {Case{"250", 250}, Case{"75", 75}, Case{"0", 0}, Case{"65535", 65535},
                        Case{"-1", 65535}, Case{"-100", 65436}}) {
    writeIni({{"Label Print", {std::string("PreviewZoom=") + c.text}}});
    PreviewZoomFactor = -1.0f;
    ReadFrameSettings();
    // The division is done in double and then narrowed to float; exact equality requires the read
    // to arrive at the same float.
    EXPECT_EQ(PreviewZoomFactor, static_cast<float>(c.percent / 100.0)) << c.text;
  }
}

// Delimiters 0 to 3 stand for slash, dash, dot and comma. The other cases include the values just
// outside that range, -1 and 4, and each must set both copies of the separator.
TEST_F(Settings, DateDelimiterChoosesTheSeparatorAndAnUnknownOneGivesASlash) {
  struct Case {
    const char* text;
    char separator;
  };
  for (const Case& c : {Case{"0", '/'}, Case{"1", '-'}, Case{"2", '.'}, Case{"3", ','},
                        Case{"7", '/'}, Case{"-1", '/'}, Case{"4", '/'}}) {
    writeIni({{"Reelbook", {std::string("DateDelimiter=") + c.text}}});
    DateSeparator = 0;  // as at start-up
    LabelPrefs.dateSeparator = 0;
    ReadFrameSettings();
    EXPECT_EQ(DateSeparator, c.separator) << c.text;
    EXPECT_EQ(int(LabelPrefs.dateSeparator), c.separator) << c.text;
  }
}

TEST_F(Settings, ShutdownWritesTheEdgesTheWindowStateTheZoomAndCool3D) {
  PreviewZoomFactor = 1.255f;
  Cool3D = 0;
  // The third and fourth arguments are stored as passed, with no subtraction of the first two: W
  // is 644, not 644 - (-4) = 648.
  ASSERT_TRUE(WriteShutdownSettings(-4, -4, 644, 484, 2));

  EXPECT_EQ(stored("Reelbook", "X"), "-4");
  EXPECT_EQ(stored("Reelbook", "Y"), "-4");
  EXPECT_EQ(stored("Reelbook", "W"), "644");
  EXPECT_EQ(stored("Reelbook", "H"), "484");
  EXPECT_EQ(stored("Reelbook", "Maximize"), "2");
  EXPECT_EQ(stored("Label Print", "PreviewZoom"), "125");  // truncated, not rounded
  EXPECT_EQ(stored("Reelbook", "Cool3D"), "0");
  EXPECT_EQ(stored("Reelbook", "PreviewZoom"), "<missing>");

  // The default is 1, so a 0 after this can only have come from the file.
  Cool3D = -7;
  ReadCool3D();
  EXPECT_EQ(Cool3D, 0);
}

TEST_F(Settings, AStoredZoomComesBackUnchangedAfterARun) {
  // The factor of a stored percentage often lies just below it (0.29f is
  // 0.28999999...); truncating that would take one percent off at every exit.
  for (int percent : {1, 29, 53, 75, 110, 655, 65535}) {
    writeIni({{"Label Print", {"PreviewZoom=" + std::to_string(percent)}}});
    ReadFrameSettings();
    ASSERT_TRUE(WriteShutdownSettings(0, 0, 640, 480, 0));
    EXPECT_EQ(stored("Label Print", "PreviewZoom"), std::to_string(percent));
  }
  // Covers every percentage the 16-bit read can give. ASSERT stops at the first mismatch instead
  // of reporting thousands.
  for (long percent = 0; percent <= 65535; ++percent)
    ASSERT_EQ(PreviewZoomPercent(static_cast<float>(percent / 100.0)), percent);

  // Factors between two percentages are truncated.
  EXPECT_EQ(PreviewZoomPercent(1.255f), 125);
  // Rounding to the nearest percentage would give 300 here, while the loop above rules out plain
  // truncation. The conversion has to satisfy both.
  EXPECT_EQ(PreviewZoomPercent(2.999f), 299);
  EXPECT_EQ(PreviewZoomPercent(0.5f), 50);
  EXPECT_EQ(PreviewZoomPercent(0.0f), 0);
}

// Sets each key the dialog owns to a distinct value, writes, scrambles the globals and reads back,
// so a key written from the wrong global or under the wrong name shows up.
TEST_F(Settings, PreferencesWriteEveryKeyOfTheDialogAndReadBackUnchanged) {
  std::map<std::string, int> expected;
  int value = 300;
  for (const IntSetting& s : intSettings()) {
    if (!s.preferences) continue;
    int v = ++value;
    // The last of the 28 preference rows, which would otherwise get 328; a negative size must
    // survive the write as well as the read.
    if (std::string(s.key) == "SongListBoxFontSize") v = -12;
    s.set(v);
    expected[s.key] = v;
  }
  // The last name has exactly 31 characters, the most a read keeps, so it must come back whole.
  const std::vector<std::string> faces = {"Arial", "Courier New", "Lucida Sans Typewriter Regular",
                                          "Times New Roman", std::string(31, 'F')};
  for (int i = 0; i < LISTBOX_FONT_COUNT; ++i) setFace(i, faces[i]);
  DateSeparator = '.';
  // As a float, 0.29 lies just below 29 percent, so a writer that simply truncated would store 28.
  PreviewZoomFactor = static_cast<float>(29 / 100.0);

  ASSERT_TRUE(WritePreferenceSettings());

  EXPECT_EQ(stored("Reelbook", "DateDelimiter"), "2");
  EXPECT_EQ(stored("Label Print", "PreviewZoom"), "29");
  // Keys of other owners stay out of the file.
  for (const IntSetting& s : intSettings()) {
    if (!s.preferences) {
      EXPECT_EQ(stored(s.section, s.key), "<missing>") << s.key;
    }
  }
  // The window's position and state are stored by the shutdown writer, so saving preferences must
  // not create these keys.
  for (const char* key : {"X", "Y", "W", "H", "Maximize"})
    EXPECT_EQ(stored("Reelbook", key), "<missing>") << key;

  // Wipes the values set before the write, so the comparisons below can only be met from the file.
  scrambleSettingGlobals();
  readAtStartUp();
  for (const IntSetting& s : intSettings()) {
    if (s.preferences) {
      EXPECT_EQ(s.get(), expected[s.key]) << s.key;
    }
  }
  for (int i = 0; i < LISTBOX_FONT_COUNT; ++i) EXPECT_EQ(face(i), faces[i]) << kFaceKeys[i].key;
  EXPECT_EQ(DateSeparator, '.');
  EXPECT_EQ(int(LabelPrefs.dateSeparator), '.');
  EXPECT_EQ(PreviewZoomFactor, static_cast<float>(29 / 100.0));
}

// Checks the reverse of the delimiter read: the character is turned into its number, then read
// back. NUL does not survive the round trip, as it is stored as 0 and returns as a slash.
TEST_F(Settings, EachSeparatorIsWrittenAsItsDelimiter) {
  struct Case {
    char separator;
    const char* stored;
    char readBack;
  };
  // A separator never read (NUL) is stored as the slash.
  for (const Case& c : {Case{'/', "0", '/'}, Case{'-', "1", '-'}, Case{'.', "2", '.'},
                        Case{',', "3", ','}, Case{'\0', "0", '/'}}) {
    DateSeparator = c.separator;
    ASSERT_TRUE(WritePreferenceSettings());
    // The separator is printed as a number so that the NUL case stays readable in a failure
    // message.
    EXPECT_EQ(stored("Reelbook", "DateDelimiter"), c.stored) << int(c.separator);
    DateSeparator = 0;
    ReadFrameSettings();
    EXPECT_EQ(DateSeparator, c.readBack) << int(c.separator);
  }
}

TEST_F(Settings, WritesThatCannotReachTheFileAreReported) {
  // The settings directory would have to be made under a regular file.
  const std::string blocker = dir_.file("not-a-directory");
  // A path below a regular file cannot be created whatever the user's permissions, so the failure
  // does not depend on who runs the test.
  plat::testing::writeText(blocker, "x");
  useHome(blocker + "/reelbook");

  PreviewZoomFactor = 1.0f;
  EXPECT_FALSE(WriteShutdownSettings(10, 20, 630, 470, 0));
  EXPECT_FALSE(WritePreferenceSettings());
  EXPECT_FALSE(std::filesystem::exists(blocker + "/reelbook"));
}

TEST_F(Settings, OneRefusedKeyFailsThePreferencesButTheOtherKeysAreWritten) {
  for (int i = 0; i < LISTBOX_FONT_COUNT; ++i) setFace(i, "Arial");
  setFace(LISTFONT_SONGSEARCH, "Bad\r\nFace");  // a value that would not read back
  HighYearThresh = 42;

  // The result covers all keys together: one refusal makes it false, yet the writer neither stops
  // nor takes back the keys it could store.
  EXPECT_FALSE(WritePreferenceSettings());
  // The refused value leaves no trace, not even the part before its line break.
  EXPECT_EQ(stored("SongSearchListBox", "SongSearchListBoxFont"), "<missing>");
  EXPECT_EQ(stored("SongListBox", "SongListBoxFont"), "Arial");
  EXPECT_EQ(stored("Reelbook", "HighYearThresh"), "42");
}

}  // namespace
