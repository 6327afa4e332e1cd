// The tape block of the clipboard: what Copy puts there and what Paste
// accepts, apart from the window that does either.
//
// A copied tape is its catalog record in a block of kTapeBlockSize bytes (the
// record, then one spare byte). Paste takes the first 1,819 bytes of any
// block from the record's size up to the block's size, as they stand: the
// record is never trusted, its readers bound every field.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "rbtape/rbtape.h"

inline constexpr std::size_t kTapeBlockSize = 1820;

// The block of a tape.
std::string TapeClipboardBlock(const TAPE& tape);

// The tape of a block; false, with the tape unchanged, when the block is no
// tape block (shorter than a record or longer than a block).
bool TapeFromClipboardBlock(std::string_view block, TAPE& tape);
