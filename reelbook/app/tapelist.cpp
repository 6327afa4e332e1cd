// The tape list's edits, the checked read of the current tape and the
// followers of the current tape.
#include "reelbook/app/tapelist.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/fieldtext.h"
#include "platform/core/text1252.h"
#include "platform/gui/controls.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/msgbox.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/globals.h"

namespace {

// Keeps the tape list box in step with the global map and lists beside it, and passes word of a
// changed current tape to registered windows. An added line updates RecordCount, ListIndexMap, the
// list box and the distinct texts in one call, so callers need not touch them singly. A failed
// read clears the current tape and its selection, then uses the same follower list to announce the
// loss. That list holds plain pointers it does not own, so a follower must be taken out before it
// dies.
struct Following {
  TapeFollower* follower;
  TapeFollower::Order order;
};

std::vector<Following>& followers() {
  static std::vector<Following> list;
  return list;
}

bool isFollowing(const TapeFollower* follower) {
  const auto& list = followers();
  return std::any_of(list.begin(), list.end(),
                     [follower](const Following& f) { return f.follower == follower; });
}

// A blank artist or location is no entry of its list.
void addDistinct(DistinctTexts& texts, std::int16_t& count, const char* field, std::size_t width) {
  // SHORTNAME edits the buffer in place and cannot change the string's own length, so the text is
  // cut at its terminator before it is tested for emptiness and added.
  std::string text = plat::fieldText(field, width);
  SHORTNAME(text.data());
  text.resize(std::char_traits<char>::length(text.c_str()));
  if (!text.empty() && texts.add(text)) count = static_cast<std::int16_t>(texts.size());
}

void addDistinctTexts(const TAPE& tape) {
  addDistinct(ArtistList, ArtistCount, tape.artist, sizeof tape.artist);
  addDistinct(LocationList, LocationCount, tape.location, sizeof tape.location);
}

// Writes the tape's line (append or insert); a wider line widens the list's
// scrolling.
void writeLine(const TAPE& tape, std::int16_t mode, int line) {
  TAPE shown(tape);  // the line's builder pads the texts it shows
  const int width = WRITELISTENTRY(LIST_COLUMNS_MAX, mode, MainListColumns, shown,
                                   static_cast<std::int16_t>(line), *TapeListBox, QualityTextTable,
                                   UseLetterGradeSystem, *MainListFont, DateSeparator);
  // The extent only grows here: replacing or removing the widest line does not narrow it again.
  if (width > TapeListBox->GetHorizontalExtent()) TapeListBox->SetHorizontalExtent(width);
}

// writeLine dereferences both pointers, so its callers ask this first.
bool listUsable() { return TapeListBox && MainListFont; }

}  // namespace

// --- followers ----------------------------------------------------------------------

TapeFollower::~TapeFollower() { StopFollowingCurrentTape(*this); }

void FollowCurrentTape(TapeFollower& follower, TapeFollower::Order order) {
  // A second call with another order keeps the order of the first.
  if (!isFollowing(&follower)) followers().push_back({&follower, order});
}

void StopFollowingCurrentTape(TapeFollower& follower) {
  auto& list = followers();
  // With no matching entry this erases an empty range, so the destructor may call it after the
  // window has already stopped.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&follower](const Following& f) { return f.follower == &follower; }),
             list.end());
}

void TellTapeFollowers(TapeFollower::Change change, const TapeFollower* source) {
  // A follower may ask a question, and a window may close meanwhile: each is
  // told only while it still follows.
  std::vector<TapeFollower*> told;
  // One pass per order sorts the calls: followers registered as View A, Editor B, View C are told
  // B, A, C. Pointers are collected first because a callback may change followers() and invalidate
  // a running loop.
  for (TapeFollower::Order order : {TapeFollower::Order::Editor, TapeFollower::Order::View})
    for (const Following& f : followers())
      if (f.order == order && f.follower != source) told.push_back(f.follower);
  for (TapeFollower* follower : told)
    if (isFollowing(follower)) follower->CurrentTapeChanged(change);
}

// --- lines ----------------------------------------------------------------------------

int AppendTapeLine(const TAPE& tape, std::int16_t record) {
  // The count follows the file, appends of another copy included.
  if (record >= RecordCount) RecordCount = static_cast<std::int16_t>(record + 1);
  const int line = TapeListBox ? TapeListBox->GetCount() : static_cast<int>(ListIndexMap.size());
  // Pads or cuts the map to the new line's index, so that the push lands exactly there. Padding is
  // 0, a number ReadCurrentTape refuses.
  ListIndexMap.resize(static_cast<std::size_t>(line), 0);
  ListIndexMap.push_back(record);
  if (listUsable()) writeLine(tape, LISTENTRY_ADD, 0);
  addDistinctTexts(tape);
  return line;
}

int ReplaceTapeLine(int line, const TAPE& tape) {
  if (!listUsable() || line < 0 || line >= TapeListBox->GetCount() ||
      line >= static_cast<int>(ListIndexMap.size()))
    return -1;
  // The list box line is deleted and inserted at the same index; the map needs no change because
  // the record stays the same.
  TapeListBox->DeleteString(line);
  writeLine(tape, LISTENTRY_INSERT, line);
  addDistinctTexts(tape);
  return line;
}

void RemoveTapeLine(int line) {
  if (line < 0 || line >= static_cast<int>(ListIndexMap.size())) return;
  if (TapeListBox && line < TapeListBox->GetCount()) TapeListBox->DeleteString(line);
  // Later entries move down one, as the lines in the list box do, so line numbers held from before
  // are off by one.
  ListIndexMap.erase(ListIndexMap.begin() + line);
}

int LineOfRecord(std::int16_t record, int hint) {
  // Without a list box there are no lines, and the result is -1 even if the map has entries.
  const int lines = TapeListBox ? TapeListBox->GetCount() : 0;
  const int mapped = static_cast<int>(ListIndexMap.size());
  auto shows = [&](int line) {
    return line >= 0 && line < lines && line < mapped &&
           ListIndexMap[static_cast<std::size_t>(line)] == record;
  };
  if (shows(hint)) return hint;
  for (int line = 0; line < lines && line < mapped; ++line)
    if (shows(line)) return line;
  return -1;
}

// RecordCount and the lines in the list box are left as they are.
void ClearTapeListMaps() {
  ListIndexMap.clear();
  DeletedList.clear();
  ArtistList.clear();
  LocationList.clear();
  DeletedCount = 0;
  ArtistCount = 0;
  LocationCount = 0;
}

void NoteTapeMarked(std::int16_t record) {
  // Marking a record twice must not list it twice, since DeletedCount is taken from the list's
  // size.
  if (std::find(DeletedList.begin(), DeletedList.end(), record) == DeletedList.end())
    DeletedList.push_back(record);
  DeletedCount = static_cast<std::int16_t>(DeletedList.size());
}

void NoteTapeUnmarked(std::int16_t record) {
  const auto at = std::find(DeletedList.begin(), DeletedList.end(), record);
  if (at != DeletedList.end()) DeletedList.erase(at);
  DeletedCount = static_cast<std::int16_t>(DeletedList.size());
}

// --- the current tape ------------------------------------------------------------------

bool ReadCurrentTape(std::int16_t record, TWindow* owner) {
  std::int16_t number = record;
  // The range is checked before CurrentTape is touched: with RecordCount 10, records 1 to 9 are
  // tried. On success CurrentRecord and SelectionKind are not set here.
  if (CatalogOpen && record > 0 && record < RecordCount &&
      READTAPE(CatalogPath.c_str(), CurrentTape, number, LabelPrefs))
    return true;

  // Nothing may go on with the bytes of the tape that was current before.
  CurrentTape.ClearData();
  CurrentRecord = 0;
  SelectionKind = 0;
  if (TapeListBox) TapeListBox->SetSelIndex(-1);
  if (StatusBar) StatusBar->SetText("");
  // Followers are told after the state is cleared and before the message box, whose message loop
  // can let windows repaint while it is open.
  TellTapeFollowers(TapeFollower::Change::Gone);

  if (UseBeeps) MessageBeep(0);
  const std::string text = "Unable to read the tape from the file: " + plat::utf8ToCp1252(CatalogPath) +
                           "  The file has changed since it was opened, and this tape can no "
                           "longer be read. Open the file again to see what it holds now.";
  MessageBox(owner ? owner : MainWindowHandle, text.c_str(), "Reelbook File Error", MB_OK | MB_ICONSTOP);
  return false;
}
