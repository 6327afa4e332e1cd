// List lines and column layouts: the layouts in the settings and the line
// each column kind gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/fieldtext.h"
#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/font.h"
#include "platform/testsupport/tempdir.h"
#include "rbutils/rbutils.h"

using plat::testing::TempDir;

namespace {

// The application object must exist before the fixture's font is made.
struct WithApplication {
  // Base classes are built before members, so as a base of ListLines this constructor runs before
  // font_ is made. SetUp would be too late, as it runs after the whole fixture is built.
  WithApplication() { plat::ensureTestApplication(); }
};

class ListLines : public ::testing::Test, WithApplication {
 protected:
  // The profile cache is flushed after the home directory is changed, so that settings remembered
  // from an earlier test are not used for this one.
  void SetUp() override {
    plat::ensureTestApplication();
    ::setenv("REELBOOK_HOME", home_.path().c_str(), 1);
    plat::flushProfileCache();
    FILLQUALITYSTRINGS(quality_);
  }
  // Frees the block that SetUp filled. Members are destroyed only after TearDown, so the flush
  // happens while the temporary home still exists.
  void TearDown() override {
    quality_ = plat::freeBlock(quality_);
    plat::flushProfileCache();
  }

  // The default text tells a key that is absent from one that is stored empty.
  std::string ini(const char* section, const char* key) {
    return plat::readProfileString(section, key, "<missing>", "reelbook.ini");
  }

  // The indexes decide the texts expected below: source 2 reads "Audience", generation 9 "Analog
  // 2" and quality 3 "A". Lengths and set types are left as ClearData sets them, and tests that
  // need them fill them in.
  TAPE cassette() {
    TAPE t;
    t.ClearData();
    std::strcpy(t.artist, "Lagoon");
    std::strcpy(t.date, "19770508");
    std::strcpy(t.location, "Barton Hall, Ithaca");
    std::strcpy(t.formatCode, "C");
    t.sourceIndex = 2;
    t.generationIndex = 9;
    t.qualityID = 3;
    return t;
  }

  // The line the list box received for the tape, and the width returned.
  std::string line(LISTDATA* layout, int columns, TAPE& t, int* width = nullptr) {
    // A new box for each call means the line is entry 0. The tape goes in by reference and comes
    // back padded and repaired, so a test that needs the original values must take a new one.
    TListBox box(nullptr, 1, 0, 0, 400, 300);
    int w = WRITELISTENTRY(static_cast<std::int16_t>(columns), LISTENTRY_ADD, layout, t, 0, box,
                           quality_, 0, font_, '/');
    if (width) *width = w;
    char buffer[512] = {};
    box.GetString(buffer, 0, sizeof buffer - 1);
    return buffer;
  }

  // Fills as many entries as there are types and leaves the others alone, so the column count
  // passed later must not be higher. The text pointers start null; WRITELISTENTRY sets them.
  static void setLayout(LISTDATA* layout, std::initializer_list<int> types) {
    int i = 0;
    for (int t : types) layout[i++] = {nullptr, static_cast<std::int16_t>(t), COLUMNWIDTH(t)};
  }

  TempDir home_;
  plat::BlockHandle quality_ = nullptr;
  TFont font_{"Courier New", 14};
};

}  // namespace

TEST_F(ListLines, LayoutsComeFromTheSettingsAndAreWrittenBackInFull) {
  // Short forms are accepted: "Gen" and "Loc" resolve to Generation and Location. An empty or
  // unknown name turns the column off, just as the stored none entry does.
  plat::writeProfileString("MainListBox", "Column1", "Gen", "reelbook.ini");
  plat::writeProfileString("MainListBox", "Column2", "Loc", "reelbook.ini");
  plat::writeProfileString("MainListBox", "Column3", "", "reelbook.ini");
  plat::writeProfileString("MainListBox", "Column4", "[*None*]", "reelbook.ini");
  plat::writeProfileString("MainListBox", "Column5", "Nonsense", "reelbook.ini");
  // Column6 missing: its default is the sixth type's name.

  LISTDATA layout[6];
  // This call also writes the resolved names back, so the settings checked below are its output
  // and no longer the values put in above.
  EXPECT_EQ(FILLALISTSTRUCTURE(layout, 0), 6);
  struct Expect {
    int type;
    int width;
    const char* stored;
  } expected[] = {{COLUMN_GENERATION, 14, "Generation"}, {COLUMN_LOCATION, 41, "Location"},
                  {COLUMN_NONE, 0, "[*None*]"},          {COLUMN_NONE, 0, "[*None*]"},
                  {COLUMN_NONE, 0, "[*None*]"},          {COLUMN_GENERATION, 14, "Generation"}};
  for (int j = 0; j < 6; ++j) {
    EXPECT_EQ(int(layout[j].columnType), expected[j].type) << j;
    EXPECT_EQ(int(layout[j].width), expected[j].width) << j;
    // The keys count from 1 and the array from 0. Column6 was missing, so its entry shows that a
    // default is stored too.
    EXPECT_EQ(ini("MainListBox", ("Column" + std::to_string(j + 1)).c_str()), expected[j].stored) << j;
  }
}

// Each test has a fresh home without column settings, so column j falls back to type j. Kinds
// outside 0 to 3 still give a usable layout: -1 fills six columns and 7 fills three.
TEST_F(ListLines, DefaultLayoutsPerListKind) {
  struct Case {
    int kind;
    const char* section;
    int columns;
  } cases[] = {{0, "MainListBox", 6}, {1, "SongSearchListBox", 3}, {2, "MultiSearchListBox", 3},
               {3, "DataSearchListBox", 3}, {-1, "", 6}, {7, "", 3}};
  for (const Case& c : cases) {
    LISTDATA layout[6];
    EXPECT_EQ(FILLALISTSTRUCTURE(layout, static_cast<std::int16_t>(c.kind)), c.columns);
    for (int j = 0; j < c.columns; ++j) EXPECT_EQ(int(layout[j].columnType), j) << c.kind;
    EXPECT_EQ(ini(c.section, "Column1"), "Artist") << c.kind;
  }
}

TEST_F(ListLines, MainLayoutLine) {
  LISTDATA layout[6];
  setLayout(layout, {COLUMN_ARTIST, COLUMN_DATE, COLUMN_LOCATION, COLUMN_SOURCE, COLUMN_FORMAT,
                     COLUMN_GENERATION});
  TAPE t = cassette();
  int width = 0;
  const std::string l = line(layout, 6, t, &width);
  // Each column is padded to its width and followed by two blanks. "Lagoon" has 6 characters and
  // gets 14 more to reach 20; the location has 19 and gets 22 to reach 41. The date already fills
  // its 8.
  const std::string expected = std::string("Lagoon") + std::string(14, ' ') + "  " + "05/08/77  " +
                               "Barton Hall, Ithaca" + std::string(22, ' ') + "  " +
                               "Audience     " + "  " + "Cassette  " + "  " + "Analog 2      " + "  ";
  EXPECT_EQ(l, expected);
  EXPECT_EQ(width, font_.GetTextExtent(expected.c_str(), static_cast<int>(expected.size())).cx);
  // The caller's record is padded; the artist and location columns point into it.
  EXPECT_EQ(std::string(t.artist), "Lagoon" + std::string(14, ' '));
  EXPECT_EQ(std::strlen(t.location), 41u);
  // The layout points into the caller's tape for these columns, so the pointer is good only as
  // long as that tape lives and keeps its text.
  EXPECT_EQ(layout[0].text, t.artist);
  EXPECT_EQ(layout[1].text, nullptr) << "built texts do not outlive the call";
}

// The times column is not padded, so without lengths it adds nothing. The other kinds are: the set
// names fill 20 characters and the two blanks make 22. The comma appears only when both tapes have
// a set name.
TEST_F(ListLines, ColumnKinds) {
  struct Case {
    int type;
    void (*setup)(TAPE&);
    const char* text;  // the line, two blanks included
  } cases[] = {
      {COLUMN_TIMES, [](TAPE&) {}, ""},  // no lengths: nothing, not even the blanks
      {COLUMN_TIMES, [](TAPE& t) { t.tape1Time = 90; t.tape2Time = 60; }, "90 min, 60 min  "},
      {COLUMN_TAPES, [](TAPE& t) { t.tape1TypeIndex = 4; t.tape2TypeIndex = 5; }, "1st Set, 2nd Set      "},
      {COLUMN_TAPES, [](TAPE& t) { t.tape2TypeIndex = 20; }, "Encores               "},
      {COLUMN_QUALITY, [](TAPE&) {}, "A     "},
      {COLUMN_QUALITY, [](TAPE& t) { t.qualityID = 0; }, "      "},  // padded blanks still count
      {COLUMN_FORMAT, [](TAPE& t) { std::strcpy(t.formatCode, "H"); }, "Unknown     "},
      {COLUMN_NONE, [](TAPE&) {}, ""},
  };
  for (const Case& c : cases) {
    LISTDATA layout[6];
    setLayout(layout, {c.type});
    // Built anew for each case, since both the setup and the call change the record.
    TAPE t = cassette();
    c.setup(t);
    EXPECT_EQ(line(layout, 1, t), c.text) << c.type;
  }
}

TEST_F(ListLines, LongestLinesAndRepairs) {
  LISTDATA layout[6];
  setLayout(layout, {COLUMN_LOCATION, COLUMN_LOCATION, COLUMN_LOCATION, COLUMN_LOCATION,
                     COLUMN_LOCATION, COLUMN_LOCATION});
  TAPE t = cassette();
  // 1200 and the quality 40 are out of range. No column here shows either value, yet both must be
  // 0 afterwards.
  t.tape1Time = 1200;
  t.qualityID = 40;
  // A location is padded to 41 characters and followed by two blanks, so six of them make 6 * 43 =
  // 258.
  EXPECT_EQ(line(layout, 6, t).size(), 6u * 43u) << "six Location columns exceed the old 255";
  EXPECT_EQ(int(t.tape1Time), 0) << "lengths are repaired whatever the columns";
  EXPECT_EQ(int(t.qualityID), 0);

  // Both set names the artist's: the tapes text reaches 42 characters.
  setLayout(layout, {COLUMN_TAPES});
  t = cassette();
  std::memset(t.artist, 'A', 20);
  t.artist[20] = '\0';
  // Index 19 stands for the artist's own name. Two names of 20 and the ", " give 42 characters,
  // more than the column's 20: the width pads a text but does not cut it.
  t.tape1TypeIndex = t.tape2TypeIndex = 19;
  EXPECT_EQ(line(layout, 1, t), std::string(20, 'A') + ", " + std::string(20, 'A') + "  ");
}

TEST_F(ListLines, ModesAddInsertOrMeasure) {
  LISTDATA layout[6];
  setLayout(layout, {COLUMN_DATE});
  TListBox box(nullptr, 1, 0, 0, 400, 300);
  TAPE t = cassette();
  WRITELISTENTRY(1, LISTENTRY_ADD, layout, t, 0, box, quality_, 0, font_, '/');
  std::strcpy(t.date, "1980????");
  WRITELISTENTRY(1, LISTENTRY_INSERT, layout, t, 0, box, quality_, 0, font_, '-');
  // Measuring returns the width but adds no line, which is why the count below stays at 2.
  const int w = WRITELISTENTRY(1, LISTENTRY_MEASURE, layout, t, 0, box, quality_, 0, font_, '-');
  EXPECT_GT(w, 0);
  ASSERT_EQ(box.GetCount(), 2);
  char buffer[64];
  box.GetString(buffer, 0, 63);
  EXPECT_STREQ(buffer, "?\?-?\?-80  ");
  box.GetString(buffer, 1, 63);
  EXPECT_STREQ(buffer, "05/08/77  ");
}

namespace {

// The line as the column rules build it, from the record's own texts, with
// nothing remembered between lines.
std::string plainLine(const LISTDATA* layout, int n, TAPE& t, plat::BlockHandle& quality) {
  // All the methods write into this one buffer, so each text is copied into its string before the
  // next call overwrites it.
  char b[64];
  std::string texts[COLUMN_TYPES];
  texts[COLUMN_DATE] = t.ShortDate(b, '/');
  texts[COLUMN_GENERATION] = t.Generation(b);
  texts[COLUMN_SOURCE] = t.Source(b);
  texts[COLUMN_TIMES] = t.GetTimeString(b);
  texts[COLUMN_QUALITY] = t.QualityOfTape(b, quality, 0);
  texts[COLUMN_FORMAT] = t.Format(b);
  texts[COLUMN_TAPES] = t.Tape1Type(b);
  // The condition has to call Tape2Type first, because it fills the buffer that is then appended.
  // The comma is left out when tape 1 has no set name.
  if (*t.Tape2Type(b)) texts[COLUMN_TAPES] += std::string(t.tape1TypeIndex > 0 ? ", " : "") + b;
  texts[COLUMN_ARTIST] = plat::fieldText(t.artist, sizeof t.artist);
  texts[COLUMN_LOCATION] = plat::fieldText(t.location, sizeof t.location);
  std::string line;
  for (int i = 0; i < n; ++i) {
    const int type = layout[i].columnType;
    if (type == COLUMN_NONE) continue;
    std::string text = texts[type];
    if (type != COLUMN_TIMES && text.size() < std::size_t(COLUMNWIDTH(type)))
      text.append(COLUMNWIDTH(type) - text.size(), ' ');
    // Only the times text can be empty here, as the others were padded to their width. It then
    // drops its two blanks as well.
    if (!text.empty()) line += text + "  ";
  }
  return line;
}

}  // namespace

// Texts and widths kept from earlier lines must not show. With set 19, for example, the text is
// the artist's name, so one remembered by index alone would print "Lagoon" on the tape by
// "Zephyr".
TEST_F(ListLines, RepeatedValuesGiveTheSameLinesAndWidthsAsTheFirstTime) {
  // Values that repeat from tape to tape, values met once, and values the
  // line repairs, each tape twice in a row; in several fonts, going back to
  // a font after others, and in a font made anew where an old one was.
  struct Variant {
    const char* name;
    void (*setup)(TAPE&);
  } variants[] = {
      {"plain", [](TAPE&) {}},
      {"two lengths", [](TAPE& t) { t.tape1Time = 90; t.tape2Time = 60; }},
      {"tape 1 only", [](TAPE& t) { t.tape1Time = 90; t.tape2Time = 60; t.arrangement = 1; }},
      {"tape 2 only", [](TAPE& t) { t.tape1Time = 90; t.tape2Time = 60; t.arrangement = 2; }},
      {"damaged length", [](TAPE& t) { t.tape1Time = 1500; t.tape2Time = 60; }},
      {"other source", [](TAPE& t) { t.sourceIndex = 13; t.generationIndex = 18; }},
      {"out of range", [](TAPE& t) { t.sourceIndex = 99; t.generationIndex = -1; t.qualityID = 40; }},
      {"two formats", [](TAPE& t) { std::strcpy(t.formatCode, "DV"); }},
      {"no format", [](TAPE& t) { t.formatCode[0] = '\0'; }},
      {"sets", [](TAPE& t) { t.tape1TypeIndex = 4; t.tape2TypeIndex = 5; }},
      {"set named after artist", [](TAPE& t) { t.tape1TypeIndex = 19; }},
      {"same set, other artist", [](TAPE& t) { t.tape1TypeIndex = 19; std::strcpy(t.artist, "Zephyr"); }},
      {"accents", [](TAPE& t) { std::strcpy(t.artist, "Caf\xE9 Society"); std::strcpy(t.location, "M\xFCnster"); }},
  };
  LISTDATA main[6], other[6];
  setLayout(main, {COLUMN_ARTIST, COLUMN_DATE, COLUMN_LOCATION, COLUMN_SOURCE, COLUMN_FORMAT,
                   COLUMN_GENERATION});
  setLayout(other, {COLUMN_TIMES, COLUMN_TAPES, COLUMN_QUALITY, COLUMN_SOURCE, COLUMN_FORMAT,
                    COLUMN_GENERATION});

  TFont arial("Arial", 13);
  TFont times("Times New Roman", -17);
  auto renewed = std::make_unique<TFont>("Fixedsys", 10);
  // font_ stands in the list twice, so its widths are asked for again after two other fonts were
  // used.
  std::vector<TFont*> fonts = {&font_, &arial, &times, &font_, renewed.get()};
  for (int round = 0; round < 2; ++round) {
    if (round == 1) {
      // The old font is destroyed before the new one is made, so the new one can get the same
      // address. Assigning directly would build the new one first, and widths remembered by
      // address would go unnoticed.
      renewed.reset();
      renewed = std::make_unique<TFont>("Courier New", 20);
      // The list holds plain pointers, and the last one still points to the destroyed font until
      // it is replaced here.
      fonts.back() = renewed.get();
    }
    for (TFont* font : fonts) {
      for (LISTDATA* layout : {main, other}) {
        for (const Variant& v : variants) {
          // The second pass draws the same tape again straight away, when anything remembered from
          // the first would be used.
          for (int repeat = 0; repeat < 2; ++repeat) {
            SCOPED_TRACE(std::string(font->GetFaceName()) + ", " + v.name + ", round " +
                         std::to_string(round) + (layout == main ? ", main" : ", other"));
            TAPE expectedTape = cassette();
            v.setup(expectedTape);
            // Copied before plainLine runs, because that call repairs expectedTape. WRITELISTENTRY
            // must get the damaged values and repair them itself.
            TAPE t = expectedTape;
            const std::string expected = plainLine(layout, 6, expectedTape, quality_);

            TListBox box(nullptr, 1, 0, 0, 400, 300);
            const int width = WRITELISTENTRY(6, LISTENTRY_ADD, layout, t, 0, box, quality_, 0, *font, '/');
            char buffer[512] = {};
            box.GetString(buffer, 0, sizeof buffer - 1);
            EXPECT_EQ(std::string(buffer), expected);
            EXPECT_EQ(width, font->GetTextExtent(expected.c_str(), static_cast<int>(expected.size())).cx);
            // The repairs reach the record on every line, remembered or not.
            EXPECT_EQ(int(t.tape1Time), int(expectedTape.tape1Time));
            EXPECT_EQ(int(t.tape2Time), int(expectedTape.tape2Time));
            EXPECT_EQ(int(t.qualityID), int(expectedTape.qualityID));
          }
        }
      }
    }
  }
}
