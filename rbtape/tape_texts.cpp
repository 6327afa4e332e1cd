// The value texts of a tape: format, source, generation, noise reduction, set
// names, tape lengths and quality grade, and the enumerators behind the
// program's choice lists.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "platform/core/fieldtext.h"
#include "platform/core/memblock.h"
#include "rbtape/rbtape.h"

namespace {

constexpr std::size_t kQualityGrades = QUALITY_GRADES;
constexpr std::size_t kQualitySlot = QUALITY_TEXT_SLOT;
constexpr std::size_t kQualityGradeSize = QUALITY_GRADE_SIZE;

// Callers pass 32-byte buffers; a text from the table is cut to fit one.
constexpr std::size_t kValueBuffer = 32;
constexpr std::size_t kMaxValueText = kValueBuffer - 1;

constexpr const char* kSourceTexts[] = {
    "",
    "Soundboard",
    "Audience",
    "Sbd+Aud Mix",
    "FM Broadcast",
    "FM Simulcast",
    "MTS Broadcast",
    "MTS Simulcast",
    "Compact Disc",
    "Album",
    "Bootleg CD",
    "Bootleg Album",
    "Studio Tape",
    "Studio Outtakes",
};

constexpr const char* kGenerationTexts[] = {
    "",          "Digital Master", "Digital Copy",   "Digital",  "HiFi Master",
    "HiFi Copy", "Analog Master",  "Analog Unknown", "Analog 1", "Analog 2",
    "Analog 3",  "Analog 4",       "Analog 5",       "Analog 6", "Analog 7",
    "Analog 8",  "Analog 9",       "Analog 10",      "Unknown",
};

constexpr const char kNoNoiseReduction[] = "   ";
constexpr const char* kNoiseReductionTexts[] = {
    kNoNoiseReduction,
    " Dolby B NR",
    " Dolby C NR",
    " dbx NR",
    " SP",
    " EP",
    " SLP",
    " 30.5 kHz",
    " 44.1 kHz",
    " 48.0 kHz",
    " 3.75 ips",
    " 7.50 ips",
    " 15.0 ips",
    " 30.0 ips",
};

// The descriptive scale offers eight choices (0 none, 1 Outstanding, 2
// Excellent, 3 Very Good, 4 Good, 5 Average, 6 Poor, 7 Very Poor): the grade
// each choice stores, and the choice each grade 0 to 14 shows as.
constexpr std::int16_t kDescriptiveChoiceGrade[] = {0, 1, 2, 4, 6, 9, 12, 14};
constexpr int kGradeDescriptiveChoice[] = {0, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 5, 6, 7, 7};

constexpr int kArtistTypeIndex = 19;
constexpr const char* kTapeTypeTexts[] = {
    "",         "1",        "2",      "3",        "1st Set", "2nd Set",    "3rd Set",   "Tape 1",
    "Tape 2",   "Tape 3",   "Part 1", "Part 2",   "Part 3",  "Early Show", "Late Show", "Matinee",
    "Electric", "Acoustic", "Opener", "(Artist)", "Encores", "Conclusion",
};

constexpr const char* kTapeTimeTexts[] = {
    "30", "45", "50", "55", "60", "90", "100", "110", "120", "150", "180", "240",
};

// The table's entry for the index, or `otherwise` outside the table.
template <typename T, std::size_t N>
T tableEntry(const T (&table)[N], int index, std::type_identity_t<T> otherwise) {
  return index >= 0 && static_cast<std::size_t>(index) < N ? table[index] : otherwise;
}

// Lengths above 999 minutes are damage, not lengths. (By value: the record is
// packed, so its fields cannot be bound to references.)
std::int16_t repairedTime(std::int16_t minutes) { return minutes > 999 ? 0 : minutes; }

// Set name of one tape: the artist for index 19, else the name of the index.
char* tapeType(const TAPE& tape, int index, char* buffer) {
  buffer[0] = '\0';
  if (index == kArtistTypeIndex) {
    std::size_t n = plat::fieldLength(tape.artist, sizeof tape.artist);
    std::memcpy(buffer, tape.artist, n);
    buffer[n] = '\0';
  } else {
    TAPE::EnumTapeTypes(buffer, index);
  }
  return buffer;
}

}  // namespace

char* TAPE::Format(char* buffer) {
  buffer[0] = '\0';
  // First match wins, so a code holding several letters takes the earliest.
  static constexpr struct {
    char code;
    const char* text;
  } kFormats[] = {
      {'C', "Cassette"}, {'D', "DAT"}, {'V', "VHS"}, {'8', "8mm"}, {'B', "BETA"}, {'R', "Reels"},
  };
  const char* text = "Unknown";
  for (const auto& f : kFormats) {
    if (plat::fieldContains(formatCode, sizeof formatCode, f.code)) {
      text = f.text;
      break;
    }
  }
  std::strcpy(buffer, text);
  return buffer;
}

char* TAPE::Source(char* buffer) {
  buffer[0] = '\0';
  std::strcpy(buffer, tableEntry(kSourceTexts, sourceIndex, ""));
  return buffer;
}

char* TAPE::Generation(char* buffer) {
  buffer[0] = '\0';
  std::strcpy(buffer, tableEntry(kGenerationTexts, generationIndex, ""));
  return buffer;
}

char* TAPE::NoiseReduction(char* buffer) {
  buffer[0] = '\0';
  std::strcpy(buffer, tableEntry(kNoiseReductionTexts, noiseReductionIndex, kNoNoiseReduction));
  return buffer;
}

char* TAPE::Tape1Type(char* buffer) { return tapeType(*this, tape1TypeIndex, buffer); }

char* TAPE::Tape2Type(char* buffer) { return tapeType(*this, tape2TypeIndex, buffer); }

int TAPE::EnumTapeTypes(char* buffer, int index) {
  buffer[0] = '\0';
  const char* text = tableEntry(kTapeTypeTexts, index, nullptr);
  if (!text) return 0;
  std::strcpy(buffer, text);
  return 1;
}

int TAPE::EnumTapeTimes(char* buffer, int index) {
  buffer[0] = '\0';
  const char* text = tableEntry(kTapeTimeTexts, index, nullptr);
  if (!text) return 0;
  std::strcpy(buffer, text);
  return 1;
}

char* TAPE::GetTimeString(char* buffer) {
  tape1Time = repairedTime(tape1Time);
  tape2Time = repairedTime(tape2Time);
  buffer[0] = '\0';
  if (tape1Time == 0 && tape2Time == 0) return buffer;

  char t1[8], t2[8];
  std::snprintf(t1, sizeof t1, "%d", tape1Time);
  std::snprintf(t2, sizeof t2, "%d", tape2Time);
  if ((tape1Time > 0 && tape2Time <= 0) || arrangement == ARRANGEMENT_TAPE1_ONLY) {
    std::snprintf(buffer, kValueBuffer, "%s minutes", t1);
  } else if ((tape2Time > 0 && tape1Time <= 0) || arrangement == ARRANGEMENT_TAPE2_ONLY) {
    std::snprintf(buffer, kValueBuffer, "%s minutes", t2);
  } else if (tape1Time > 0 && tape2Time > 0) {
    std::snprintf(buffer, kValueBuffer, "%s min, %s min", t1, t2);
  }
  return buffer;
}

char* TAPE::QualityOfTape(char* buffer, plat::BlockHandle& qualityTable, int scale) {
  buffer[0] = '\0';
  const std::uint8_t* table = plat::lockBlock(qualityTable);
  if (scale >= 0 && scale <= 2) {
    if (qualityID < 0 || qualityID >= static_cast<int>(kQualityGrades)) qualityID = 0;
    std::size_t offset = qualityID * kQualityGradeSize + scale * kQualitySlot;
    std::size_t size = plat::blockSize(qualityTable);
    if (table && offset < size) {
      std::size_t limit = std::min({size - offset, kQualitySlot, kMaxValueText});
      const char* text = reinterpret_cast<const char*>(table + offset);
      std::size_t n = ::strnlen(text, limit);
      std::memcpy(buffer, text, n);
      buffer[n] = '\0';
    }
  }
  plat::unlockBlock(qualityTable);
  return buffer;
}

void TAPE::SetQualityID(int value, int scale) {
  switch (scale) {
    case 0:
    case 2:
      qualityID = static_cast<std::int16_t>(value);
      break;
    case 1:
      qualityID = tableEntry(kDescriptiveChoiceGrade, value, 0);
      break;
    default:
      break;
  }
}

int TAPE::GetQualityInt(int scale) {
  switch (scale) {
    case 0:
    case 2:
      return qualityID;
    case 1:
      return tableEntry(kGradeDescriptiveChoice, qualityID, 0);
    default:
      return 0;
  }
}
