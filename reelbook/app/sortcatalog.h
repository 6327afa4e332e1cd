// Sorting the catalog: the sort options dialog, the key of each tape, the
// order of the keys and the rewrite of the file in that order.
//
// The order is a stable sort on up to three key texts, each compared in the
// layer's case-sensitive collation, ascending or descending. The sorted file
// is written beside the catalog, checked and renamed over it, under the
// catalog's lock from the first read to the rename: another copy of the
// program cannot append a tape that the rewrite would lose, and a sort that
// fails or is stopped leaves the catalog byte for byte as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/dialog.h"
#include "rbtape/rbtape.h"

class TApplication;

inline constexpr int IDD_SORTOPTIONS = 215;
inline constexpr char SORT_OPTIONS_SECTION[] = "SortOptions";

// The kinds of sort field, the entries of the three field combos in order.
inline constexpr int SORT_FIELD_KINDS = 10;
inline constexpr int SORT_FIELD_NONE = 9;
extern const char* const SortFieldNames[SORT_FIELD_KINDS];

// The options of the last OK of the sort options dialog.
extern std::int16_t SortFieldKinds[3];  // -1 when a combo had no selection
extern std::int16_t SortDescending[3];  // 1 descending
extern std::int16_t PackWhileSorting;   // 1 leaves the deleted tapes out

// One tape's key. The texts hold a whole field: a location fills its 42
// bytes without a terminator.
struct SORTKEY {
  static constexpr int TEXT_SIZE = 43;
  std::int16_t recordNumber = 0;
  char key1[TEXT_SIZE] = "";
  std::int16_t descending1 = 0;
  char key2[TEXT_SIZE] = "";
  std::int16_t descending2 = 0;
  char key3[TEXT_SIZE] = "";
  std::int16_t descending3 = 0;
};

// The three key texts of the tape for SortFieldKinds; the directions and
// the record number are the caller's. The tape is the caller's copy: some
// value texts mend out-of-range numbers in the record they read.
void BuildSortKeys(SORTKEY& key, TAPE& tape);

// 1 when a must come after b: the first key text that differs decides, in
// its own direction; equal keys give 0.
std::int16_t CompareSortKeys(const SORTKEY& a, const SORTKEY& b);

// The positions of keys in sorted order: a stable merge sort with
// CompareSortKeys. step(done, total) is called as the merging goes on (total
// is the number of keys moved by all passes together); false stops the sort
// and the result is empty.
std::vector<int> SortKeyOrder(const std::vector<SORTKEY>& keys,
                              const std::function<bool(int, int)>& step = {});

// The outcome of a sort of the file.
enum class SortResult {
  Sorted,      // the file holds the tapes in key order now
  Locked,      // another program holds the file's lock; nothing was done
  Unreadable,  // the catalog could not be opened or read; nothing was done
  Unwritten,   // the new file could not be written or checked; the catalog is as it was
  Stopped,     // a step asked to stop; the catalog is as it was
  NoMemory,    // no room for the keys; nothing was done
};

// What the sort reports as it goes: the keys read (false stops), the keys
// merged (false stops), the start of the rewrite, which cannot be stopped,
// and the records written.
struct SortSteps {
  std::function<bool(int, int)> keys;
  std::function<bool(int, int)> sorting;
  std::function<void()> rewriting;
  std::function<void(int, int)> written;
};

// Rewrites the catalog in key order: record 0 as it is, then every tape (with
// PackWhileSorting, every tape not marked deleted) byte for byte in the order
// of its keys; a partial record at the end is left out. kept receives the
// number of records of the new file.
SortResult SortCatalogFile(const std::string& path, const SortSteps& steps = {},
                           std::int16_t* kept = nullptr);

// The Sort Options dialog: three fields with their directions, packing and
// clearing the filter; OK keeps the options and writes them to [SortOptions].
class SortOptsDlg : public TDialog {
 public:
  static constexpr int IDC_FIELD1 = 201;  // 202, 203 for fields 2 and 3
  static constexpr int IDC_ASCENDING1 = 204;  // 205 descending; 206/207, 208/209
  static constexpr int IDC_PACK = 235;
  static constexpr int IDC_CLEARFILTER = 110;
  static constexpr int IDC_RESET = 36;
  static constexpr int IDC_HELP = 219;
  static constexpr int HELP_CONTEXT = 9;
  static constexpr int FIELD_NAME_CHARS = 14;

  SortOptsDlg(TWindow* parent, int resourceId = IDD_SORTOPTIONS, TApplication* module = nullptr);
  ~SortOptsDlg() override;

  void EvInitDialog() override;
  bool CanClose() override;
  const char* GetClassName() const override { return "SortOptsDlg"; }

  // The fields Artist, Date and Location, all ascending; the boxes stay.
  void Reset();

 protected:
  void CmCancel() override;
};
