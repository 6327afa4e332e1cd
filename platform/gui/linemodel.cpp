// The line model of list and combo boxes.
#include "platform/gui/linemodel.h"

#include <algorithm>

#include "platform/gui/guiinternal.h"

namespace plat {
namespace {
constexpr std::size_t kBlockMax = 512;  // a fuller block is split in two
}

int LineModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : published_;
}

QVariant LineModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= published_) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return toQString(line(index.row()).view());
    case Qt::SizeHintRole:
      return itemSize_.isValid() ? QVariant(itemSize_) : QVariant();
    default:
      return {};
  }
}

Qt::ItemFlags LineModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void LineModel::rebuildTree() {
  const std::size_t n = blocks_.size();
  tree_.assign(n + 1, 0);
  for (std::size_t i = 1; i <= n; ++i) {
    tree_[i] += static_cast<int>(blocks_[i - 1].size());
    const std::size_t parent = i + (i & (~i + 1));
    if (parent <= n) tree_[parent] += tree_[i];
  }
}

void LineModel::addToTree(std::size_t block, int delta) {
  for (std::size_t i = block + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
}

int LineModel::blockStart(std::size_t block) const {
  int sum = 0;
  for (std::size_t i = block; i > 0; i -= i & (~i + 1)) sum += tree_[i];
  return sum;
}

// Finds the block holding row (row == count_: the end of the last block).
void LineModel::locate(int row, std::size_t& block, int& offset) const {
  const std::size_t n = blocks_.size();
  if (cachedBlock_ < n && row >= cachedStart_) {
    // Reading in order mostly stays in the block of the last lookup or the next.
    const int size = static_cast<int>(blocks_[cachedBlock_].size());
    if (row < cachedStart_ + size || cachedBlock_ + 1 == n) {
      block = cachedBlock_;
      offset = row - cachedStart_;
      return;
    }
    if (row < cachedStart_ + size + static_cast<int>(blocks_[cachedBlock_ + 1].size())) {
      cachedStart_ += size;
      block = ++cachedBlock_;
      offset = row - cachedStart_;
      return;
    }
  }
  // The last block whose start is not behind row: a walk down the tree.
  std::size_t pos = 0;
  int rest = row;
  std::size_t step = 1;
  while (step * 2 <= n) step *= 2;
  for (; step > 0; step /= 2) {
    if (pos + step <= n && tree_[pos + step] <= rest) {
      pos += step;
      rest -= tree_[pos];
    }
  }
  if (pos == n) {  // the end of the list
    pos = n - 1;
    rest += static_cast<int>(blocks_[pos].size());
  }
  cachedBlock_ = pos;
  cachedStart_ = row - rest;
  block = pos;
  offset = rest;
}

LineModel::Line*& LineModel::slot(int row) const {
  std::size_t block;
  int offset;
  locate(row, block, offset);
  return blocks_[block][static_cast<std::size_t>(offset)];
}

int LineModel::upperBound(const char* text, int (*compare)(const char*, const char*)) const {
  const auto behind = [&](const Line* line) { return compare(text, line->text) < 0; };
  // The first block whose last line sorts behind the text, then the place in it.
  std::size_t lo = 0, hi = blocks_.size();
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (behind(blocks_[mid].back()))
      hi = mid;
    else
      lo = mid + 1;
  }
  if (lo == blocks_.size()) return count_;
  const int start = blockStart(lo);
  const std::vector<Line*>& block = blocks_[lo];
  std::size_t first = 0, last = block.size();
  while (first < last) {
    const std::size_t mid = first + (last - first) / 2;
    if (behind(block[mid]))
      last = mid;
    else
      first = mid + 1;
  }
  return start + static_cast<int>(first);
}

void LineModel::insertLine(int row, std::string_view text) {
  const bool held = holding_ && row == count_;
  if (!held) publish();
  Line* line;
  if (unused_.empty()) {
    line = &pool_.emplace_back();  // a deque keeps its elements in place as it grows
  } else {
    line = unused_.back();
    unused_.pop_back();
  }
  if (held) {
    // A chunk is never filled past its capacity, so its texts stay in place.
    constexpr std::size_t kChunk = 64 * 1024;
    if (appended_.empty() || appended_.back().capacity() - appended_.back().size() < text.size() + 1)
      appended_.emplace_back().reserve(std::max(kChunk, text.size() + 1));
    std::string& chunk = appended_.back();
    const std::size_t at = chunk.size();
    chunk.append(text);
    chunk.push_back('\0');
    *line = Line{chunk.data() + at, static_cast<std::uint32_t>(text.size()), 0, nullptr};
  } else {
    std::string* store;
    if (unusedStores_.empty()) {
      store = &stores_.emplace_back();
    } else {
      store = unusedStores_.back();
      unusedStores_.pop_back();
    }
    store->assign(text);
    *line = Line{store->c_str(), static_cast<std::uint32_t>(store->size()), 0, store};
    beginInsertRows(QModelIndex(), row, row);
  }

  if (blocks_.empty() || (row == count_ && blocks_.back().size() >= kBlockMax)) {
    // Appending to a full last block starts the next one rather than halving it.
    blocks_.emplace_back();
    rebuildTree();
  }
  std::size_t b;
  int offset;
  locate(row, b, offset);
  std::vector<Line*>& block = blocks_[b];
  block.insert(block.begin() + offset, line);
  if (block.size() > kBlockMax) {
    std::vector<Line*> upper(block.begin() + static_cast<std::ptrdiff_t>(kBlockMax / 2), block.end());
    block.resize(kBlockMax / 2);
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(upper));
    rebuildTree();
  } else {
    addToTree(b, 1);
  }
  // Block b still starts where it did.
  cachedBlock_ = b;
  cachedStart_ = row - offset;
  ++count_;
  if (!held) {
    published_ = count_;
    endInsertRows();
  }
}

void LineModel::removeLine(int row) {
  publish();
  beginRemoveRows(QModelIndex(), row, row);
  std::size_t b;
  int offset;
  locate(row, b, offset);
  std::vector<Line*>& block = blocks_[b];
  Line* line = block[static_cast<std::size_t>(offset)];
  block.erase(block.begin() + offset);
  if (block.empty()) {
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b));
    rebuildTree();
    cachedBlock_ = 0;
    cachedStart_ = 0;
  } else {
    addToTree(b, -1);
    cachedBlock_ = b;
    cachedStart_ = row - offset;
  }
  --count_;
  published_ = count_;
  endRemoveRows();
  if (line->store) {
    std::string().swap(*line->store);
    unusedStores_.push_back(line->store);
  }
  *line = Line{};
  unused_.push_back(line);
}

void LineModel::clearLines() {
  beginResetModel();
  blocks_.clear();
  tree_.clear();
  unused_.clear();
  pool_.clear();
  unusedStores_.clear();
  stores_.clear();
  std::vector<char>().swap(loaded_);
  std::vector<Line>().swap(loadedLines_);
  appended_.clear();
  count_ = 0;
  published_ = 0;
  cachedBlock_ = 0;
  cachedStart_ = 0;
  endResetModel();
}

void LineModel::setLines(const std::vector<std::string_view>& texts) {
  std::size_t total = 0;
  for (std::string_view text : texts) total += text.size() + 1;
  std::vector<char> block;
  block.reserve(total);
  std::vector<std::string_view> placed;
  placed.reserve(texts.size());
  for (std::string_view text : texts) {
    block.insert(block.end(), text.begin(), text.end());
    block.push_back('\0');
  }
  const char* at = block.data();
  for (std::string_view text : texts) {
    placed.emplace_back(at, text.size());
    at += text.size() + 1;
  }
  setLines(std::move(block), placed);  // a vector keeps its buffer as it moves
}

void LineModel::setLines(std::vector<char> block, const std::vector<std::string_view>& texts) {
  beginResetModel();
  blocks_.clear();
  unused_.clear();
  pool_.clear();
  unusedStores_.clear();
  stores_.clear();
  appended_.clear();
  loaded_ = std::move(block);
  placeLoaded(texts);
  endResetModel();
}

void LineModel::placeLoaded(const std::vector<std::string_view>& texts) {
  std::vector<Line>().swap(loadedLines_);
  loadedLines_.reserve(texts.size());  // never grows after: the rows point into it
  // Half-full blocks, so that lines inserted later split none at once.
  constexpr std::size_t kFill = kBlockMax / 2;
  blocks_.reserve((texts.size() + kFill - 1) / kFill);
  for (std::string_view text : texts) {
    if (blocks_.empty() || blocks_.back().size() == kFill) blocks_.emplace_back().reserve(kFill);
    blocks_.back().push_back(
        &loadedLines_.emplace_back(Line{text.data(), static_cast<std::uint32_t>(text.size()), 0, nullptr}));
  }
  count_ = static_cast<int>(loadedLines_.size());
  published_ = count_;
  rebuildTree();
  cachedBlock_ = 0;
  cachedStart_ = 0;
}

void LineModel::setItemSize(QSize size) {
  if (size == itemSize_) return;
  // The views cache the uniform size; a layout change makes them take the new one.
  emit layoutAboutToBeChanged();
  itemSize_ = size;
  emit layoutChanged();
}

}  // namespace plat

namespace plat {

void LineModel::holdAppends(bool hold) {
  holding_ = hold;
  if (!hold) publish();
}

void LineModel::publish() {
  if (published_ == count_) return;
  // The lines are in place already; the views see them from endInsertRows on.
  beginInsertRows(QModelIndex(), published_, count_ - 1);
  published_ = count_;
  endInsertRows();
}

}  // namespace plat
