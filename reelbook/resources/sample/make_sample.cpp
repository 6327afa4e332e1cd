// make_sample: builds the bundled sample catalog from its readable source.
//
//   make_sample sample-catalog.txt sample.rbf
//
// The source format is described at the top of sample-catalog.txt. Every
// value is checked against the field it goes into; anything the program
// could not have stored (an unknown key or value, a text too long for its
// field, a song too many) stops the tool with the line at fault and a
// non-zero exit, so a broken source breaks the build instead of shipping a
// damaged sample. The catalog is written with WRITETAPE into a temporary file
// that replaces the output only when every record was written.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/fieldtext.h"
#include "platform/core/memblock.h"
#include "platform/core/text1252.h"
#include "rbtape/rbtape.h"
#include "rbutils/rbutils.h"

namespace {

// A record has one array of 34 song slots: tape 1 starts at index 0 and tape 2 at index 17. The
// limits in finishTape and the slot arithmetic in tapeRecord both rest on these two numbers.
constexpr int SLOTS_PER_TAPE = 17;
constexpr int SLOTS = 34;
constexpr int MAX_JAM_CODE = 15;  // the factory jam codes of the shipped settings

struct SourceError : std::runtime_error {
  int line;
  SourceError(int l, const std::string& what) : std::runtime_error(what), line(l) {}
};

std::string trim(const std::string& s) {
  // The two ends close in on each other and b stops at e, so a text of nothing but blanks gives an
  // empty string.
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A whole decimal number within the bounds, or an error.
int number(int line, const std::string& key, const std::string& value, int low, int high) {
  // Signs and blanks fail the digit test, so a negative number cannot get through. The limit of
  // six digits keeps std::stoi within range, since 999999 is the largest value it can meet.
  if (value.empty() || value.size() > 6 ||
      value.find_first_not_of("0123456789") != std::string::npos)
    throw SourceError(line, key + ": \"" + value + "\" is not a number");
  const int n = std::stoi(value);
  if (n < low || n > high)
    throw SourceError(line, key + ": " + value + " is outside " + std::to_string(low) + " to " +
                                std::to_string(high));
  return n;
}

// Splits "a, b, c" at commas, each part trimmed.
std::vector<std::string> parts(const std::string& value) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = value.find(',', start);
    // At the last part comma is npos, and substr cuts the oversized count down to the end of the
    // text. A trailing comma gives an empty last part, and an empty value gives one empty part;
    // parseFont counts on seeing these.
    out.push_back(trim(value.substr(start, comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

// The text in the code page of the records, at most maxBytes long: a field's
// width less one for its terminator, or the whole width where a full field
// is allowed (song titles).
std::string recordText(int line, const std::string& key, const std::string& utf8,
                       std::size_t maxBytes) {
  bool lossless = true;
  // Conversion comes before the length check because the field is measured in Windows-1252 bytes:
  // an accented letter takes two bytes in UTF-8 but one in the record.
  std::string text = plat::utf8ToCp1252(utf8, '?', &lossless);
  if (!lossless) throw SourceError(line, key + ": the text holds a character outside Windows-1252");
  if (text.size() > maxBytes)
    throw SourceError(line, key + ": \"" + utf8 + "\" is longer than " + std::to_string(maxBytes) +
                                " characters");
  // The loop variable is unsigned so that accented letters, with codes of 128 and up, do not turn
  // negative where char is signed and get refused as control characters.
  for (unsigned char c : text)
    if (c < 32) throw SourceError(line, key + ": the text holds a control character");
  return text;
}

// --- the program's own vocabulary ----------------------------------------------------

TAPE emptyRecord() {
  TAPE t;
  // Zero every byte, so the sample is the same on every build.
  std::memset(static_cast<void*>(&t), 0, sizeof t);
  // Runs after the memset, so whatever ClearData sets stays in the record.
  t.ClearData();
  return t;
}


// Looks a value up among the texts a TAPE method gives for indexes 0 to last.
template <typename TextOf>
int lookUp(int line, const std::string& key, const std::string& value, int last, TextOf textOf) {
  // Case is ignored on both sides, and blanks around the program's own text are trimmed. The value
  // itself arrives already trimmed from parse.
  const std::string wanted = lower(value);
  // Index 0 is not tried. It is what a tape keeps when its block leaves the key out.
  for (int i = 1; i <= last; ++i)
    if (lower(trim(textOf(i))) == wanted) return i;
  throw SourceError(line, key + ": unknown value \"" + value + "\"");
}

// Puts each candidate index into a scratch record and asks the record for its text, so the list of
// names is not repeated here. The text is copied into a std::string because the buffer ends with
// the lambda. The generation and noise reduction lookups work the same way.
int sourceIndex(int line, const std::string& v) {
  return lookUp(line, "source", v, 13, [](int i) {
    TAPE t = emptyRecord();
    t.sourceIndex = static_cast<std::int16_t>(i);
    char buffer[32];
    return std::string(t.Source(buffer));
  });
}

int generationIndex(int line, const std::string& v) {
  return lookUp(line, "generation", v, 18, [](int i) {
    TAPE t = emptyRecord();
    t.generationIndex = static_cast<std::int16_t>(i);
    char buffer[32];
    return std::string(t.Generation(buffer));
  });
}

int noiseReductionIndex(int line, const std::string& v) {
  return lookUp(line, "nr", v, 13, [](int i) {
    TAPE t = emptyRecord();
    t.noiseReductionIndex = static_cast<std::int16_t>(i);
    char buffer[32];
    return std::string(t.NoiseReduction(buffer));
  });
}

// Serves both set1 and set2, so the key is passed in for the error message. The texts come
// straight from an index here, without a scratch record.
int setIndex(int line, const std::string& key, const std::string& v) {
  return lookUp(line, key, v, 21, [](int i) {
    char buffer[32];
    TAPE::EnumTapeTypes(buffer, i);
    return std::string(buffer);
  });
}

int qualityIndex(int line, const std::string& v) {
  // Filled once, on the first call, and kept until the program ends; later calls reuse the same
  // handle.
  static plat::BlockHandle table = [] {
    plat::BlockHandle h = nullptr;
    FILLQUALITYSTRINGS(h);
    return h;
  }();
  // Grades are compared exactly, so upper and lower case differ here, unlike in lookUp. Index 0 is
  // again left for a tape without the key.
  for (int i = 1; i < QUALITY_GRADES; ++i) {
    TAPE t = emptyRecord();
    t.qualityID = static_cast<std::int16_t>(i);
    char buffer[QUALITY_TEXT_SLOT];
    if (v == t.QualityOfTape(buffer, table, 0)) return i;
  }
  throw SourceError(line, "quality: unknown letter grade \"" + v + "\"");
}

int arrangementOf(int line, const std::string& v) {
  // The position in this list is the number stored in the record, so the order has to agree with
  // the ARRANGEMENT constants that finishTape compares against. Position 0, "two tapes", is also
  // the default when the key is missing.
  const char* names[] = {"two tapes", "tape 1 only", "tape 2 only", "one long tape",
                         "dat and two cassettes"};
  for (int i = 0; i < 5; ++i)
    if (lower(v) == names[i]) return i;
  throw SourceError(line, "arrangement: unknown value \"" + v + "\"");
}

// "YYYY-MM-DD" with question marks for missing parts, "assorted" or
// "assorted YYYY"; the result is the stored form of eight characters.
std::string storedDate(int line, const std::string& v) {
  // Accepts a part that is wholly question marks or wholly digits within the bounds; a mixture
  // such as "1?" is refused. The callers pass parts of two or four characters, so std::stoi cannot
  // overflow.
  auto digitsOrUnknown = [&](const std::string& part, int low, int high) {
    if (part == std::string(part.size(), '?')) return true;
    if (part.find_first_not_of("0123456789") != std::string::npos) return false;
    const int n = std::stoi(part);
    return n >= low && n <= high;
  };
  std::string lowered = lower(v);
  if (lowered == "assorted") return "????A???";
  if (lowered.rfind("assorted ", 0) == 0) {
    const std::string year = trim(v.substr(9));
    if (year.size() == 4 && digitsOrUnknown(year, 1000, 9999)) return year + "A???";
  } else if (v.size() == 10 && v[4] == '-' && v[7] == '-') {
    const std::string year = v.substr(0, 4), month = v.substr(5, 2), day = v.substr(8, 2);
    if (digitsOrUnknown(year, 1000, 9999) && digitsOrUnknown(month, 1, 12) &&
        digitsOrUnknown(day, 1, 31))
      return year + month + day;
  }
  throw SourceError(line, "date: \"" + v + "\" is not YYYY-MM-DD (with ?? for a missing part) or "
                          "assorted");
}

// --- the parsed source --------------------------------------------------------------------

struct Font {
  std::string face;
  int size = 0;
  int extra = 0;  // front size of the date/set line, spine size of the location
  // Tells a font that was given from one that was left out. For a tape, tapeRecord then takes the
  // catalog's font instead; for the catalog, parse reports it as missing.
  bool set = false;
};

// Label font keys: the field, its font slot, and whether it has a third number.
struct FontKey {
  const char* key;
  int slot;
  bool twoSizes;
};
// A row number here indexes the fonts arrays of SourceTape and Catalog, while slot indexes the
// fonts of the record. The two differ: font-artist is row 2 but slot 5.
constexpr FontKey kFontKeys[] = {
    {"font-date-set", 0, true}, {"font-location", 1, true}, {"font-artist", 5, false},
    {"font-songs", 2, false},   {"font-tape-data", 4, false}, {"font-comments", 3, false},
};
// Has to equal the number of rows above. The fonts arrays have this size and are indexed by row,
// so a new row without a higher count would reach past their end.
constexpr int FONT_KEYS = 6;

// A jam code of 0 means that none was given, because parseSong accepts only 1 to 15 in the
// brackets.
struct Song {
  std::string title;
  int jamCode = 0;
};

struct SourceTape {
  // The line of the [tape] heading, where finishTape reports faults that belong to the block as a
  // whole.
  int line = 0;
  std::set<std::string> seen;
  std::string artist, date, location, format, comment1, comment2;
  int set1 = 0, set2 = 0;
  int source = 0, generation = 0, quality = 0, nr = 0, arrangement = 0;
  int length1 = 0, length2 = 0;
  // Left empty when the key is absent, so that tapeRecord can tell "not given" from a chosen song
  // and store its default.
  std::optional<int> sideB1, sideB2;
  // Remembered because the check of sideb1 against the arrangement has to wait until the block is
  // complete, yet should name the line of the key.
  int sideBLine1 = 0;
  std::vector<Song> songs1, songs2;
  bool deleted = false;
  Font fonts[FONT_KEYS];
};

struct Catalog {
  std::string name, address, city, state, zip, phone1, phone2, notes;
  Font fonts[FONT_KEYS];
  std::vector<SourceTape> tapes;
};

Font parseFont(int line, const FontKey& fk, const std::string& value) {
  std::vector<std::string> p = parts(value);
  // The count must match exactly, which also makes the accesses to p[1] and p[2] below valid. A
  // comma inside a face name would count as another part.
  if (p.size() != (fk.twoSizes ? 3u : 2u))
    throw SourceError(line, std::string(fk.key) + ": expected face, " +
                                (fk.twoSizes ? "front size, spine size" : "size"));
  Font f;
  f.face = recordText(line, fk.key, p[0], sizeof(rbLOGFONT::lfFaceName) - 1);
  if (f.face.empty()) throw SourceError(line, std::string(fk.key) + ": the face is empty");
  if (fk.twoSizes) {
    // date-set: front, then spine (the font's own height); location: the
    // font's height is the front size, the second the spine size.
    const int front = number(line, fk.key, p[1], 1, 400), spine = number(line, fk.key, p[2], 1, 400);
    // The same two numbers are stored in opposite places. "Face, 24, 10" gives size 10 and extra
    // 24 for font-date-set, but size 24 and extra 10 for font-location.
    f.size = fk.slot == 0 ? spine : front;
    f.extra = fk.slot == 0 ? front : spine;
  } else {
    f.size = number(line, fk.key, p[1], 1, 400);
  }
  f.set = true;
  return f;
}

Song parseSong(int line, const std::string& key, const std::string& value) {
  Song s;
  std::string title = value;
  // Only a closing bracket at the very end announces a jam code. "Title [3]" gives title "Title"
  // and code 3. The last "[" counts, so "A [b] [2]" keeps "A [b]" as its title.
  if (!title.empty() && title.back() == ']') {
    const std::size_t open = title.rfind('[');
    if (open == std::string::npos) throw SourceError(line, key + ": a \"]\" without \"[\"");
    s.jamCode = number(line, key + " jam code", trim(title.substr(open + 1, title.size() - open - 2)),
                       1, MAX_JAM_CODE);
    title = trim(title.substr(0, open));
  }
  // A title may fill its 32 bytes: the slot then has no terminator.
  s.title = recordText(line, key, title, sizeof(TAPESONG::title));
  // Also catches a value that is only a jam code, such as "[3]", whose title is empty once the
  // brackets are cut off.
  if (s.title.empty()) throw SourceError(line, key + ": the title is empty");
  return s;
}

bool fontKey(const std::string& key, const FontKey*& fk) {
  for (const FontKey& k : kFontKeys)
    if (key == k.key) {
      // Points into kFontKeys itself, so callers get the row number by subtracting the table's
      // start. When no key matches, fk is left as it was.
      fk = &k;
      return true;
    }
  return false;
}

void tapeKey(SourceTape& t, int line, const std::string& key, const std::string& value) {
  // The insert both tests and records the key. The two song keys are exempt because they repeat by
  // design, each line adding one song in the order of the source.
  if (key != "song1" && key != "song2" && !t.seen.insert(key).second)
    throw SourceError(line, key + ": given twice for this tape");
  const FontKey* fk = nullptr;
  if (key == "artist") t.artist = recordText(line, key, value, sizeof(TAPE::artist) - 1);
  else if (key == "date") t.date = storedDate(line, value);
  else if (key == "location") t.location = recordText(line, key, value, sizeof(TAPE::location) - 1);
  else if (key == "format") {
    // The length is tested first, so value[0] is read only when there is exactly one character.
    // Capitals are required.
    if (value.size() != 1 || std::strchr("CDV8BHR", value[0]) == nullptr)
      throw SourceError(line, "format: \"" + value + "\" is not one of C, D, V, 8, B, H, R");
    t.format = value;
  } else if (key == "source") t.source = sourceIndex(line, value);
  else if (key == "generation") t.generation = generationIndex(line, value);
  else if (key == "quality") t.quality = qualityIndex(line, value);
  else if (key == "nr") t.nr = noiseReductionIndex(line, value);
  else if (key == "arrangement") t.arrangement = arrangementOf(line, value);
  else if (key == "set1") t.set1 = setIndex(line, key, value);
  else if (key == "set2") t.set2 = setIndex(line, key, value);
  else if (key == "length1") t.length1 = number(line, key, value, 0, 999);
  else if (key == "length2") t.length2 = number(line, key, value, 0, 999);
  else if (key == "sideb1") { t.sideB1 = number(line, key, value, 1, SLOTS); t.sideBLine1 = line; }
  else if (key == "sideb2") t.sideB2 = number(line, key, value, 1, SLOTS_PER_TAPE);
  else if (key == "song1") t.songs1.push_back(parseSong(line, key, value));
  else if (key == "song2") t.songs2.push_back(parseSong(line, key, value));
  else if (key == "comment1") t.comment1 = recordText(line, key, value, sizeof(TAPE::comment1) - 1);
  else if (key == "comment2") t.comment2 = recordText(line, key, value, sizeof(TAPE::comment2) - 1);
  else if (key == "deleted") {
    if (value != "yes" && value != "no") throw SourceError(line, "deleted: expected yes or no");
    t.deleted = value == "yes";
  } else if (fontKey(key, fk)) t.fonts[fk - kFontKeys] = parseFont(line, *fk, value);
  else throw SourceError(line, "unknown tape key \"" + key + "\"");
}

// Checks what only the whole block shows.
void finishTape(SourceTape& t) {
  // Artist, date and format are the only keys a tape must have; the others fall back to zero,
  // empty text or the catalog's fonts.
  if (t.artist.empty()) throw SourceError(t.line, "the tape has no artist");
  if (t.date.empty()) throw SourceError(t.line, "the tape has no date");
  if (t.format.empty()) throw SourceError(t.line, "the tape has no format");
  // One long tape, and a DAT with two cassettes, use all 34 slots as one tape.
  const bool oneList = t.arrangement == ARRANGEMENT_ONE_LONG_TAPE ||
                       (t.arrangement == ARRANGEMENT_DAT_AND_TWO_CASSETTES && t.format != "C");
  const std::size_t max1 = oneList ? SLOTS : SLOTS_PER_TAPE;
  if (t.songs1.size() > max1)
    throw SourceError(t.line, "tape 1 holds " + std::to_string(t.songs1.size()) + " songs, at most " +
                                  std::to_string(max1) + " fit");
  if (t.songs2.size() > SLOTS_PER_TAPE)
    throw SourceError(t.line, "tape 2 holds " + std::to_string(t.songs2.size()) + " songs, at most 17 fit");
  // Only a single long list can get here with more than 17 songs. With 20 of them tape 1 fills
  // slots 0 to 19, and tapeRecord would write the first song2 over slot 17.
  if (t.songs1.size() > SLOTS_PER_TAPE && !t.songs2.empty())
    throw SourceError(t.line, "tape 1 runs into the slots of tape 2, which has songs of its own");
  // tapeKey accepts sideb1 up to 34, since the arrangement may come later in the block. With two
  // separate tapes, "sideb1: 20" is stopped here.
  if (t.sideB1 && !oneList && *t.sideB1 > SLOTS_PER_TAPE)
    throw SourceError(t.sideBLine1, "sideb1: at most 17 on this arrangement");
}

Catalog parse(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SourceError(0, "cannot open the file");
  Catalog c;
  // The section decides how a key line is read. Once a [tape] has begun it stays TAPE_BLOCK,
  // because the other two headings must come earlier and may not be repeated.
  enum { NONE, HEADER, FONTS, TAPE_BLOCK } section = NONE;
  std::set<std::string> headerSeen, sectionsSeen;
  std::string raw;
  int line = 0, fontsLine = 0;
  while (std::getline(in, raw)) {
    ++line;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::string text = trim(raw);
    // A "#" starts a comment only at the beginning of a line; further on it is part of the value.
    if (text.empty() || text[0] == '#') continue;
    if (text.front() == '[') {
      // The next heading closes the current tape. The last tape has no heading after it and is
      // finished after the loop.
      if (section == TAPE_BLOCK) finishTape(c.tapes.back());
      if (text == "[tape]") {
        // Only the headings are required at this point; whether [fonts] is complete is checked at
        // the end.
        if (!sectionsSeen.count("[header]") || !sectionsSeen.count("[fonts]"))
          throw SourceError(line, "[header] and [fonts] come before the first [tape]");
        section = TAPE_BLOCK;
        c.tapes.emplace_back();
        c.tapes.back().line = line;
        continue;
      }
      if (text != "[header]" && text != "[fonts]")
        throw SourceError(line, "unknown section " + text);
      if (!sectionsSeen.insert(text).second) throw SourceError(line, text + " given twice");
      section = text == "[header]" ? HEADER : FONTS;
      if (section == FONTS) fontsLine = line;
      continue;
    }
    // The first colon separates key and value, so a value may contain colons itself.
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) throw SourceError(line, "expected \"key: value\"");
    const std::string key = trim(text.substr(0, colon)), value = trim(text.substr(colon + 1));
    switch (section) {
      case NONE: throw SourceError(line, "a key before the first section");
      case HEADER: {
        if (!headerSeen.insert(key).second) throw SourceError(line, key + ": given twice");
        // Name to Phone 2 are song slots of the header record, Notes its comment.
        constexpr std::size_t slot = sizeof(TAPESONG::title) - 1;
        if (key == "name") c.name = recordText(line, key, value, slot);
        else if (key == "address") c.address = recordText(line, key, value, sizeof(TAPE::location) - 1);
        else if (key == "city") c.city = recordText(line, key, value, slot);
        else if (key == "state") c.state = recordText(line, key, value, slot);
        else if (key == "zip") c.zip = recordText(line, key, value, slot);
        else if (key == "phone1") c.phone1 = recordText(line, key, value, slot);
        else if (key == "phone2") c.phone2 = recordText(line, key, value, slot);
        else if (key == "notes") c.notes = recordText(line, key, value, sizeof(TAPE::comment1) - 1);
        else throw SourceError(line, "unknown header key \"" + key + "\"");
        break;
      }
      case FONTS: {
        const FontKey* fk = nullptr;
        if (!fontKey(key, fk)) throw SourceError(line, "unknown font key \"" + key + "\"");
        if (c.fonts[fk - kFontKeys].set) throw SourceError(line, key + ": given twice");
        c.fonts[fk - kFontKeys] = parseFont(line, *fk, value);
        break;
      }
      case TAPE_BLOCK: tapeKey(c.tapes.back(), line, key, value); break;
    }
  }
  // The loop ends in the same way at the end of the file and on a failed read, so the two are told
  // apart here.
  if (in.bad()) throw SourceError(line, "read error");
  if (section == TAPE_BLOCK) finishTape(c.tapes.back());
  // Guarantees that the fallback in tapeRecord finds a font for every row. The loop variable must
  // stay a reference, since its address gives the row number.
  for (const FontKey& fk : kFontKeys)
    if (!c.fonts[&fk - kFontKeys].set)
      throw SourceError(fontsLine, std::string("[fonts] lacks ") + fk.key);
  if (c.tapes.empty()) throw SourceError(line, "the catalog holds no tape");
  // The header takes record 0, so the tapes must number at least one less than the limit: with a
  // limit of 100, 99 tapes would fit.
  if (c.tapes.size() >= static_cast<std::size_t>(MAX_CATALOG_RECORDS))
    throw SourceError(line, "too many tapes for one catalog");
  return c;
}

// --- the records -------------------------------------------------------------------------

void put(char* field, std::size_t width, const std::string& text) {
  plat::setFieldText(field, width, text.c_str());
}

TAPE headerRecord(const Catalog& c) {
  TAPE h = emptyRecord();
  // In record 0 the date field holds the version tag rather than a date.
  put(h.date, sizeof h.date, CURRENT_VERSION_TAG);
  put(h.songs[PERSONAL_NAME].title, sizeof h.songs[0].title, c.name);
  put(h.location, sizeof h.location, c.address);
  put(h.songs[PERSONAL_CITY].title, sizeof h.songs[0].title, c.city);
  put(h.songs[PERSONAL_STATE].title, sizeof h.songs[0].title, c.state);
  put(h.songs[PERSONAL_ZIP].title, sizeof h.songs[0].title, c.zip);
  put(h.songs[PERSONAL_PHONE1].title, sizeof h.songs[0].title, c.phone1);
  put(h.songs[PERSONAL_PHONE2].title, sizeof h.songs[0].title, c.phone2);
  put(h.comment1, sizeof h.comment1, c.notes);
  return h;
}

TAPE tapeRecord(const Catalog& c, const SourceTape& src) {
  TAPE t = emptyRecord();
  put(t.artist, sizeof t.artist, src.artist);
  put(t.date, sizeof t.date, src.date);
  put(t.location, sizeof t.location, src.location);
  put(t.formatCode, sizeof t.formatCode, src.format);
  // The casts to 16 bits in this function lose nothing, because parsing has bounded the numbers:
  // lengths reach 999, font sizes 400 and the indexes far less.
  t.sourceIndex = static_cast<std::int16_t>(src.source);
  t.generationIndex = static_cast<std::int16_t>(src.generation);
  t.qualityID = static_cast<std::int16_t>(src.quality);
  t.noiseReductionIndex = static_cast<std::int16_t>(src.nr);
  t.arrangement = static_cast<std::int16_t>(src.arrangement);
  t.tape1TypeIndex = static_cast<std::int16_t>(src.set1);
  t.tape2TypeIndex = static_cast<std::int16_t>(src.set2);
  t.tape1Time = static_cast<std::int16_t>(src.length1);
  t.tape2Time = static_cast<std::int16_t>(src.length2);
  for (std::size_t i = 0; i < src.songs1.size(); ++i) {
    put(t.songs[i].title, sizeof t.songs[i].title, src.songs1[i].title);
    t.songs[i].jamCode = static_cast<std::int16_t>(src.songs1[i].jamCode);
  }
  for (std::size_t i = 0; i < src.songs2.size(); ++i) {
    // The first song of tape 2 goes to slot 17. finishTape has made sure that tape 1 does not
    // reach that far when tape 2 has songs.
    TAPESONG& slot = t.songs[SLOTS_PER_TAPE + i];
    put(slot.title, sizeof slot.title, src.songs2[i].title);
    slot.jamCode = static_cast<std::int16_t>(src.songs2[i].jamCode);
  }
  // Without a choice the tape dialogs store slot 6 and slot 23.
  t.tape1SideB = static_cast<std::int16_t>(src.sideB1 ? *src.sideB1 - 1 : 6);
  // The source counts songs from 1 within each tape, the record counts slots from 0 across both:
  // "sideb2: 8" is stored as 17 + 8 - 1 = 24.
  t.tape2SideB = static_cast<std::int16_t>(src.sideB2 ? SLOTS_PER_TAPE + *src.sideB2 - 1 : 23);
  put(t.comment1, sizeof t.comment1, src.comment1);
  put(t.comment2, sizeof t.comment2, src.comment2);
  // A deleted tape is still written and takes up a record number; only its flag differs.
  t.deleted = src.deleted ? 1 : 0;
  for (int k = 0; k < FONT_KEYS; ++k) {
    // The choice is made for the font as a whole, so a tape's own font also brings its second size
    // and nothing is mixed with the catalog's.
    const Font& f = src.fonts[k].set ? src.fonts[k] : c.fonts[k];
    rbLOGFONT& font = t.fonts[kFontKeys[k].slot];
    put(font.lfFaceName, sizeof font.lfFaceName, f.face);
    font.lfHeight = static_cast<std::int16_t>(f.size);
    if (kFontKeys[k].slot == 0) t.dateSetFrontSize = static_cast<std::int16_t>(f.extra);
    if (kFontKeys[k].slot == 1) t.locationSpineSize = static_cast<std::int16_t>(f.extra);
  }
  return t;
}

void writeCatalog(const Catalog& c, const std::string& output) {
  // The temporary file lies beside the output, so the rename stays within one directory.
  const std::string temp = output + ".tmp";
  if (!CREATENEWFILE(temp.c_str())) throw std::runtime_error("cannot create " + temp);
  LABELPREFS prefs{};
  // Removes the temporary file before reporting a failure, so a half-written catalog is not left
  // behind and the output has not been touched.
  auto write = [&](TAPE& t, std::int16_t n) {
    if (!WRITETAPE(temp.c_str(), t, n, prefs)) {
      std::remove(temp.c_str());
      throw std::runtime_error("cannot write record " + std::to_string(n) + " of " + temp);
    }
  };
  TAPE header = headerRecord(c);
  // The header has to be record 0; the tapes follow from record 1 in the order of the source.
  write(header, 0);
  for (std::size_t i = 0; i < c.tapes.size(); ++i) {
    TAPE t = tapeRecord(c, c.tapes[i]);
    write(t, static_cast<std::int16_t>(i + 1));
  }
  if (std::rename(temp.c_str(), output.c_str()) != 0) {
    std::remove(temp.c_str());
    throw std::runtime_error("cannot rename " + temp + " to " + output);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_sample SOURCE.txt OUTPUT.rbf\n");
    return 2;
  }
  try {
    // The whole source is parsed and checked before writeCatalog creates a file, so a source error
    // leaves nothing on disk.
    Catalog c = parse(argv[1]);
    writeCatalog(c, argv[2]);
  } catch (const SourceError& e) {
    if (e.line > 0)
      std::fprintf(stderr, "%s:%d: %s\n", argv[1], e.line, e.what());
    else
      std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_sample: %s\n", e.what());
    return 1;
  }
  return 0;
}
