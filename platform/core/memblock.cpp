// Movable global memory blocks on the C++ heap.
#include "platform/core/memblock.h"

#include <cstring>
#include <new>
#include <vector>

namespace plat {

struct MemoryBlock {
  std::vector<std::uint8_t> bytes;
  unsigned locks = 0;
};

BlockHandle allocBlock(std::size_t size, unsigned flags) {
  auto* block = new (std::nothrow) MemoryBlock;
  if (!block) return nullptr;
  try {
    block->bytes.assign(size, 0);  // always zeroed: the flag only promises it
  } catch (const std::bad_alloc&) {
    delete block;
    return nullptr;
  }
  return block;
}

BlockHandle reallocBlock(BlockHandle block, std::size_t size, unsigned flags) {
  if (!block) return nullptr;
  try {
    block->bytes.resize(size, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return block;
}

std::uint8_t* lockBlock(BlockHandle block) {
  if (!block) return nullptr;
  ++block->locks;
  // A zero-size block still has an address to hand out.
  static std::uint8_t empty;
  return block->bytes.empty() ? &empty : block->bytes.data();
}

void unlockBlock(BlockHandle block) {
  if (block && block->locks > 0) --block->locks;
}

std::size_t blockSize(BlockHandle block) { return block ? block->bytes.size() : 0; }

unsigned blockLockCount(BlockHandle block) { return block ? block->locks : 0; }

BlockHandle freeBlock(BlockHandle block) {
  delete block;
  return nullptr;
}

}  // namespace plat
