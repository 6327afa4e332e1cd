// Movable global memory blocks.
//
// The program hands tables (the quality texts, the jam codes) between itself
// and its libraries as handles to movable blocks: the owner allocates, any side
// locks the block to reach its bytes and unlocks it after use. A handle is an
// opaque pointer, so a block allocated by one library can be locked and freed
// by another. The null handle names no block; every function accepts it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

struct MemoryBlock;
using BlockHandle = MemoryBlock*;

enum BlockFlags : unsigned { BLOCK_MOVEABLE = 0x0, BLOCK_ZEROINIT = 0x1 };

// A new block of the given size, zero-filled with BLOCK_ZEROINIT; null when the
// memory cannot be had.
BlockHandle allocBlock(std::size_t size, unsigned flags = BLOCK_ZEROINIT);

// Resizes a block, keeping its bytes; new bytes are zero with BLOCK_ZEROINIT.
// Returns the handle, or null (and the block stays as it was) on failure.
BlockHandle reallocBlock(BlockHandle block, std::size_t size, unsigned flags = BLOCK_ZEROINIT);

// The block's bytes, valid until the matching unlock; null for the null handle.
std::uint8_t* lockBlock(BlockHandle block);
void unlockBlock(BlockHandle block);

std::size_t blockSize(BlockHandle block);
unsigned blockLockCount(BlockHandle block);

// Frees the block; always returns the null handle, so `h = freeBlock(h)` works.
BlockHandle freeBlock(BlockHandle block);

}  // namespace plat
