// DistinctTexts: each text once, in the order of adding.
#include "reelbook/app/distincttexts.h"

DistinctTexts::DistinctTexts(const DistinctTexts& other) : texts_(other.texts_) {
  // The views must point at this object's own strings, not at the other's.
  seen_.reserve(texts_.size());
  // last_ is not copied, since it views a string of the other object; haveLast_ stays false and
  // the next add looks in the set.
  for (const std::string& text : texts_) seen_.insert(text);
}

DistinctTexts::DistinctTexts(DistinctTexts&& other)
    : texts_(std::move(other.texts_)),
      seen_(std::move(other.seen_)),
      last_(other.last_),
      haveLast_(other.haveLast_) {
  // Moving the deque hands its strings over in place, so the views taken along stay valid here,
  // but the other's last_ would view a string it no longer owns.
  other.clear();
}

DistinctTexts& DistinctTexts::operator=(DistinctTexts&& other) {
  if (this != &other) {
    texts_ = std::move(other.texts_);
    seen_ = std::move(other.seen_);
    last_ = other.last_;
    haveLast_ = other.haveLast_;
    other.clear();
  }
  return *this;
}

DistinctTexts& DistinctTexts::operator=(const DistinctTexts& other) {
  if (this != &other) {
    // The copy is complete before anything here changes, so running out of memory leaves the old
    // entries.
    DistinctTexts copy(other);
    *this = std::move(copy);
  }
  return *this;
}

bool DistinctTexts::add(std::string_view text) {
  if (haveLast_ && last_ == text) return false;
  if (auto it = seen_.find(text); it != seen_.end()) {
    // Views the stored entry, not the argument, whose characters may be gone by the next call.
    last_ = *it;
    haveLast_ = true;
    return false;
  }
  const std::string& stored = texts_.emplace_back(text);
  seen_.insert(stored);
  last_ = stored;
  haveLast_ = true;
  return true;
}

bool DistinctTexts::contains(std::string_view text) const { return seen_.contains(text); }

void DistinctTexts::clear() {
  seen_.clear();
  texts_.clear();
  last_ = {};
  haveLast_ = false;
}
