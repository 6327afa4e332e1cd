// The line model of list and combo boxes.
#include "platform/gui/linemodel.h"

#include "platform/gui/guiinternal.h"

namespace plat {
namespace {
constexpr std::size_t kBlockMax = 512;  // a fuller block is split in two
}

int LineModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count_;
}

QVariant LineModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count_) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return toQString(line(index.row()).text);
    case Qt::SizeHintRole:
      return itemSize_.isValid() ? QVariant(itemSize_) : QVariant();
    default:
      return {};
  }
}

Qt::ItemFlags LineModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Finds the block holding row (row == count_: the end of the last block).
void LineModel::locate(int row, std::size_t& block, int& offset) const {
  std::size_t b = 0;
  int start = 0;
  if (cachedBlock_ < blocks_.size() && row >= cachedStart_) {
    b = cachedBlock_;
    start = cachedStart_;
  }
  while (b + 1 < blocks_.size() && row >= start + static_cast<int>(blocks_[b].size())) {
    start += static_cast<int>(blocks_[b].size());
    ++b;
  }
  cachedBlock_ = b;
  cachedStart_ = start;
  block = b;
  offset = row - start;
}

LineModel::Line*& LineModel::slot(int row) const {
  std::size_t block;
  int offset;
  locate(row, block, offset);
  return blocks_[block][static_cast<std::size_t>(offset)];
}

int LineModel::upperBound(const std::string& text, int (*compare)(const char*, const char*)) const {
  const auto behind = [&](const Line* line) { return compare(text.c_str(), line->text.c_str()) < 0; };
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
  int start = 0;
  for (std::size_t b = 0; b < lo; ++b) start += static_cast<int>(blocks_[b].size());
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

void LineModel::insertLine(int row, std::string text) {
  Line* line;
  if (unused_.empty()) {
    line = &pool_.emplace_back();  // a deque keeps its elements in place as it grows
  } else {
    line = unused_.back();
    unused_.pop_back();
  }
  line->text = std::move(text);
  line->data = 0;

  beginInsertRows(QModelIndex(), row, row);
  if (blocks_.empty()) blocks_.emplace_back();
  std::size_t b;
  int offset;
  locate(row, b, offset);
  std::vector<Line*>& block = blocks_[b];
  block.insert(block.begin() + offset, line);
  if (block.size() > kBlockMax) {
    std::vector<Line*> upper(block.begin() + static_cast<std::ptrdiff_t>(kBlockMax / 2), block.end());
    block.resize(kBlockMax / 2);
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(upper));
  }
  ++count_;
  endInsertRows();
}

void LineModel::removeLine(int row) {
  beginRemoveRows(QModelIndex(), row, row);
  std::size_t b;
  int offset;
  locate(row, b, offset);
  std::vector<Line*>& block = blocks_[b];
  Line* line = block[static_cast<std::size_t>(offset)];
  block.erase(block.begin() + offset);
  if (block.empty()) {
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b));
    cachedBlock_ = 0;
    cachedStart_ = 0;
  }
  --count_;
  endRemoveRows();
  std::string().swap(line->text);
  unused_.push_back(line);
}

void LineModel::clearLines() {
  beginResetModel();
  blocks_.clear();
  unused_.clear();
  pool_.clear();
  count_ = 0;
  cachedBlock_ = 0;
  cachedStart_ = 0;
  endResetModel();
}

void LineModel::setItemSize(QSize size) {
  if (size == itemSize_) return;
  // The views cache the uniform size; a layout change makes them take the new one.
  emit layoutAboutToBeChanged();
  itemSize_ = size;
  emit layoutChanged();
}

}  // namespace plat
