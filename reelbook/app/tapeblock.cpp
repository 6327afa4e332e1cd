// The tape block of the clipboard.
#include "reelbook/app/tapeblock.h"

#include <cstring>

// Copies a tape record to and from a clipboard block as raw bytes, checking the size before
// reading.
std::string TapeClipboardBlock(const TAPE& tape) {
  std::string block(kTapeBlockSize, '\0');
  std::memcpy(block.data(), static_cast<const void*>(&tape), sizeof tape);
  return block;
}

bool TapeFromClipboardBlock(std::string_view block, TAPE& tape) {
  // Refusing before the copy keeps tape unchanged.
  if (block.size() < sizeof(TAPE) || block.size() > kTapeBlockSize) return false;
  std::memcpy(static_cast<void*>(&tape), block.data(), sizeof tape);
  return true;
}
