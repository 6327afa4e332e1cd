// The model behind list boxes and combo boxes: the lines as Windows-1252 bytes
// with their item data. No per-line widget exists and nothing is measured per
// line: every row reports the one size the control sets. Finding a row, an
// insert and a delete take O(log n) steps plus the moves inside one block of a
// few hundred rows, so a sorted list of a million lines fills in n log n.
//
// Appends can be held back from the views: while holding, a line added at the
// end is in the model at once (count(), line(), finds) but the views learn of
// it only when the lines are published, all of them in one insert. A list
// filled line by line with its redraw off so costs the views one signal, not
// one per line.
#pragma once

#include <QAbstractListModel>
#include <QSize>

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class LineModel : public QAbstractListModel {
 public:
  struct Line {
    const char* text = "";  // NUL-terminated, in the line's own store or in the loaded texts
    std::uint32_t length = 0;
    std::uint32_t data = 0;
    std::string* store = nullptr;  // the text of a line inserted on its own
    std::string_view view() const { return {text, length}; }
  };

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  int count() const { return count_; }
  // row must be below count().
  const Line& line(int row) const { return *slot(row); }
  void setLineData(int row, std::uint32_t data) { slot(row)->data = data; }

  // The row after the last line that does not sort behind text (NUL-terminated).
  int upperBound(const char* text, int (*compare)(const char*, const char*)) const;

  // Any change but an append at the end while holding publishes first.
  void insertLine(int row, std::string_view text);
  void removeLine(int row);
  void clearLines();
  // Every line at once, in the order given, item data 0: one model reset,
  // no per-row signals, and the texts copied into one block, not one
  // allocation per line.
  void setLines(const std::vector<std::string_view>& texts);
  // The same with the texts handed over: each line lies in block and is
  // followed there by a NUL. The model keeps the block, no copy.
  void setLines(std::vector<char> block, const std::vector<std::string_view>& texts);

  // The size every row reports (an invalid size: none, the view measures).
  void setItemSize(QSize size);

  // Holding appends back from the views, or not; turning it off publishes.
  void holdAppends(bool hold);
  // Tells the views of the lines held back, in one insert.
  void publish();

 private:
  Line*& slot(int row) const;
  void locate(int row, std::size_t& block, int& offset) const;
  // The Fenwick tree over the block sizes: rebuilt when blocks come or go,
  // updated in place when a block grows or shrinks by one.
  void rebuildTree();
  // Rows for the loaded lines, which lie in loaded_; inside a model reset.
  void placeLoaded(const std::vector<std::string_view>& texts);
  void addToTree(std::size_t block, int delta);
  int blockStart(std::size_t block) const;  // rows in the blocks before it

  // The lines stay where they were made; the rows are pointers to them, kept
  // in blocks of a few hundred, so an insert into a sorted list of 32,767
  // lines moves a few pointers, not the whole list.
  std::deque<Line> pool_;
  std::vector<Line*> unused_;  // lines of deleted rows, for reuse
  std::deque<std::string> stores_;  // texts of lines inserted one by one
  std::vector<std::string*> unusedStores_;
  std::vector<char> loaded_;  // texts of the lines set at once, each followed by a NUL
  std::vector<Line> loadedLines_;  // their lines, made in one go
  // Texts of the lines appended while holding, in chunks that never move; a
  // line deleted later leaves its text here until the list is cleared.
  std::deque<std::string> appended_;
  mutable std::vector<std::vector<Line*>> blocks_;
  std::vector<int> tree_;  // 1-based; tree_[i] sums the sizes of blocks (i - lowbit(i), i]
  int count_ = 0;
  int published_ = 0;  // the rows the views know of: the first published_ lines
  bool holding_ = false;
  // Where the last lookup ended, so that reading the rows in order is cheap.
  // An index past the last block: nothing cached.
  mutable std::size_t cachedBlock_ = 0;
  mutable int cachedStart_ = 0;
  QSize itemSize_;
};

}  // namespace plat
