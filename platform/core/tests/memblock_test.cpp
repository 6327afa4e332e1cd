// Movable global memory blocks.
#include <gtest/gtest.h>

#include "platform/core/memblock.h"

using namespace plat;

TEST(MemoryBlock, AllocLockResizeFree) {
  BlockHandle h = allocBlock(100);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(blockSize(h), 100u);
  std::uint8_t* p = lockBlock(h);
  // A new block reads as zeros throughout.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(p[i], 0);
  p[99] = 7;
  EXPECT_EQ(blockLockCount(h), 1u);
  unlockBlock(h);
  unlockBlock(h);  // an extra unlock does no harm
  EXPECT_EQ(blockLockCount(h), 0u);

  // Growing keeps the handle but may move the memory, so the pointer is fetched again by a new
  // lock. The old bytes stay and the added ones are zero.
  ASSERT_EQ(reallocBlock(h, 200), h);
  p = lockBlock(h);
  EXPECT_EQ(p[99], 7);
  EXPECT_EQ(p[150], 0);
  unlockBlock(h);
  h = freeBlock(h);
  EXPECT_EQ(h, nullptr);
}

TEST(MemoryBlock, NullHandleIsHarmless) {
  EXPECT_EQ(lockBlock(nullptr), nullptr);
  EXPECT_EQ(blockSize(nullptr), 0u);
  unlockBlock(nullptr);
  EXPECT_EQ(freeBlock(nullptr), nullptr);
  EXPECT_EQ(reallocBlock(nullptr, 10), nullptr);
  // A block of size 0 is still a real block: its lock gives a pointer, unlike that of a null
  // handle.
  BlockHandle empty = allocBlock(0);
  EXPECT_NE(lockBlock(empty), nullptr);
  freeBlock(empty);
}
