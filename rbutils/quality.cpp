// The quality text table: the 15 grades in their three scales (letter,
// descriptive, number), one 210-byte slot per text.
#include <cstring>

#include "platform/core/memblock.h"
#include "rbutils/rbutils.h"

namespace {

constexpr const char* kGradeTexts[QUALITY_GRADES][3] = {
    {"", "", ""},
    {"A++", "Outstanding", "10.0"},
    {"A+", "Excellent", "9.5"},
    {"A", "Excellent", "9.0"},
    {"A-", "Very Good", "8.5"},
    {"B+", "Very Good", "8.0"},
    {"B", "Good", "7.5"},
    {"B-", "Good", "7.0"},
    {"C+", "Good", "6.5"},
    {"C", "Average", "6.0"},
    {"C-", "Average", "5.0"},
    {"D+", "Poor", "4.0"},
    {"D", "Poor", "3.0"},
    {"D-", "Very Poor", "2.0"},
    {"F", "Very Poor", "1.0"},
};

}  // namespace

std::int16_t FILLQUALITYSTRINGS(plat::BlockHandle& qualityTable) {
  qualityTable = plat::freeBlock(qualityTable);
  qualityTable = plat::allocBlock(QUALITY_TABLE_SIZE, plat::BLOCK_MOVEABLE | plat::BLOCK_ZEROINIT);
  if (!qualityTable) return 0;

  std::uint8_t* table = plat::lockBlock(qualityTable);
  for (int grade = 0; grade < QUALITY_GRADES; ++grade) {
    for (int scale = 0; scale < 3; ++scale) {
      // The block is zero-filled, so the rest of each slot stays zero.
      const char* text = kGradeTexts[grade][scale];
      std::memcpy(table + grade * QUALITY_GRADE_SIZE + scale * QUALITY_TEXT_SLOT, text,
                  std::strlen(text));
    }
  }
  plat::unlockBlock(qualityTable);
  return 1;
}
