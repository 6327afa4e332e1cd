// The quality text table.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/core/memblock.h"
#include "rbutils/rbutils.h"

// Counting heap: the blocks live on the C++ heap, so the number of live
// allocations shows whether a block was freed, and a failing heap shows what
// happens when the table cannot be had.
namespace {
std::atomic<long> liveAllocations{0};
std::atomic<bool> heapFails{false};
}  // namespace

void* operator new(std::size_t size) {
  if (heapFails) throw std::bad_alloc();
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  ++liveAllocations;
  return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept {
  if (!p) return;
  --liveAllocations;
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { operator delete(p); }

namespace {

std::vector<std::uint8_t> contents(plat::BlockHandle block) {
  const std::uint8_t* bytes = plat::lockBlock(block);
  std::vector<std::uint8_t> copy(bytes, bytes + plat::blockSize(block));
  plat::unlockBlock(block);
  return copy;
}

// The text of a slot, up to its terminator; every byte behind it must be 0.
std::string slotText(const std::vector<std::uint8_t>& bytes, int grade, int scale) {
  const std::uint8_t* slot = bytes.data() + grade * 630 + scale * 210;
  const std::size_t n = strnlen(reinterpret_cast<const char*>(slot), 210);
  EXPECT_LT(n, 210u) << "grade " << grade << " scale " << scale << ": no terminator";
  for (std::size_t i = n; i < 210; ++i)
    if (slot[i] != 0) {
      ADD_FAILURE() << "grade " << grade << " scale " << scale << ": byte " << i << " behind the text";
      break;
    }
  return std::string(reinterpret_cast<const char*>(slot), n);
}

TEST(QualityTable, EachTextStandsInItsSlotWithZerosBehindIt) {
  plat::BlockHandle table = nullptr;
  ASSERT_EQ(FILLQUALITYSTRINGS(table), 1);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(plat::blockLockCount(table), 0u);
  std::vector<std::uint8_t> bytes = contents(table);
  ASSERT_EQ(bytes.size(), 9450u);

  // A few grades as the grade table gives them.
  struct Row {
    int grade;
    const char *letter, *words, *number;
  } rows[] = {{0, "", "", ""},
              {1, "A++", "Outstanding", "10.0"},
              {4, "A-", "Very Good", "8.5"},
              {10, "C-", "Average", "5.0"},
              {14, "F", "Very Poor", "1.0"}};
  for (const Row& r : rows) {
    SCOPED_TRACE("grade " + std::to_string(r.grade));
    EXPECT_EQ(slotText(bytes, r.grade, 0), r.letter);
    EXPECT_EQ(slotText(bytes, r.grade, 1), r.words);
    EXPECT_EQ(slotText(bytes, r.grade, 2), r.number);
  }

  // Across the grades: every grade has its three texts, the letters are
  // distinct and never better than the grade above, the numbers fall
  // strictly, and the descriptive words are those of the descriptive choice
  // list, never better than the grade above. The grade each descriptive
  // choice stores carries that choice's words.
  const std::vector<std::string> words = {"Outstanding", "Excellent", "Very Good", "Good",
                                          "Average",     "Poor",      "Very Poor"};
  const int choiceGrades[] = {1, 2, 4, 6, 9, 12, 14};
  for (std::size_t k = 0; k < words.size(); ++k)
    EXPECT_EQ(slotText(bytes, choiceGrades[k], 1), words[k]) << "choice " << k + 1;
  std::vector<std::string> letters;
  double lastNumber = 11;
  std::size_t lastWords = 0;
  for (int grade = 1; grade < 15; ++grade) {
    SCOPED_TRACE("grade " + std::to_string(grade));
    const std::string letter = slotText(bytes, grade, 0);
    ASSERT_FALSE(letter.empty());
    EXPECT_TRUE(letter[0] >= 'A' && letter[0] <= 'F' && letter[0] != 'E') << letter;
    if (!letters.empty()) {
      EXPECT_GE(letter[0], letters.back()[0]);
    }
    for (const std::string& l : letters) EXPECT_NE(letter, l);
    letters.push_back(letter);

    const double number = std::strtod(slotText(bytes, grade, 2).c_str(), nullptr);
    EXPECT_LT(number, lastNumber);
    EXPECT_GT(number, 0);
    lastNumber = number;

    const auto at = std::find(words.begin(), words.end(), slotText(bytes, grade, 1));
    ASSERT_NE(at, words.end());
    const std::size_t rank = static_cast<std::size_t>(at - words.begin());
    EXPECT_GE(rank, lastWords);
    lastWords = rank;
  }
  plat::freeBlock(table);
}

TEST(QualityTable, RefillingFreesTheOldBlockAndBuildsTheSameTable) {
  plat::BlockHandle table = nullptr;
  ASSERT_EQ(FILLQUALITYSTRINGS(table), 1);
  std::vector<std::uint8_t> first = contents(table);

  long before = liveAllocations;
  ASSERT_EQ(FILLQUALITYSTRINGS(table), 1);
  EXPECT_EQ(liveAllocations, before);  // one block freed, one allocated
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(contents(table), first);
  plat::freeBlock(table);
}

TEST(QualityTable, WithoutMemoryTheHandleIsNullAndTheOldBlockIsGone) {
  plat::BlockHandle table = nullptr;
  ASSERT_EQ(FILLQUALITYSTRINGS(table), 1);
  long before = liveAllocations;

  heapFails = true;
  std::int16_t result = FILLQUALITYSTRINGS(table);
  heapFails = false;

  EXPECT_EQ(result, 0);
  EXPECT_EQ(table, nullptr);
  EXPECT_LT(liveAllocations, before);  // the old block was freed, nothing new kept
}

TEST(QualityTable, ReadersFindTheGradesTheTableHolds) {
  plat::BlockHandle table = nullptr;
  ASSERT_EQ(FILLQUALITYSTRINGS(table), 1);
  struct Case {
    std::int16_t id;
    int scale;
    const char* expected;
  } cases[] = {{1, 0, "A++"}, {11, 1, "Poor"}, {14, 2, "1.0"}, {0, 1, ""}, {15, 0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE("id " + std::to_string(c.id) + " scale " + std::to_string(c.scale));
    TAPE tape;
    tape.ClearData();
    tape.qualityID = c.id;
    char buffer[32] = "junk";
    EXPECT_STREQ(tape.QualityOfTape(buffer, table, c.scale), c.expected);
  }
  plat::freeBlock(table);
}

}  // namespace
