// DistinctTexts: each text once, in the order of adding.
#include "reelbook/app/distincttexts.h"

DistinctTexts::DistinctTexts(const DistinctTexts& other) : texts_(other.texts_) {
  // The views must point at this object's own strings, not at the other's.
  seen_.reserve(texts_.size());
  for (const std::string& text : texts_) seen_.insert(text);
}

DistinctTexts& DistinctTexts::operator=(const DistinctTexts& other) {
  if (this != &other) {
    DistinctTexts copy(other);
    *this = std::move(copy);
  }
  return *this;
}

bool DistinctTexts::add(std::string_view text) {
  if (seen_.contains(text)) return false;
  const std::string& stored = texts_.emplace_back(text);
  seen_.insert(stored);
  return true;
}

bool DistinctTexts::contains(std::string_view text) const { return seen_.contains(text); }

void DistinctTexts::clear() {
  seen_.clear();
  texts_.clear();
}
