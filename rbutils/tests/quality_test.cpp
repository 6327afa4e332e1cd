// The quality text table.
#include <gtest/gtest.h>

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

const char* const kGrades[15][3] = {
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

std::vector<std::uint8_t> contents(plat::BlockHandle block) {
  const std::uint8_t* bytes = plat::lockBlock(block);
  std::vector<std::uint8_t> copy(bytes, bytes + plat::blockSize(block));
  plat::unlockBlock(block);
  return copy;
}

TEST(QualityTable, EachTextStandsInItsSlotWithZerosBehindIt) {
  plat::BlockHandle table = nullptr;
  ASSERT_EQ(FILLQUALITYSTRINGS(table), 1);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(plat::blockLockCount(table), 0u);
  std::vector<std::uint8_t> bytes = contents(table);
  ASSERT_EQ(bytes.size(), 9450u);
  for (int grade = 0; grade < 15; ++grade) {
    for (int scale = 0; scale < 3; ++scale) {
      SCOPED_TRACE("grade " + std::to_string(grade) + " scale " + std::to_string(scale));
      const std::uint8_t* slot = bytes.data() + grade * 630 + scale * 210;
      std::size_t n = std::strlen(kGrades[grade][scale]);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(slot), n), kGrades[grade][scale]);
      for (std::size_t i = n; i < 210; ++i) ASSERT_EQ(slot[i], 0) << "byte " << i;
    }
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
