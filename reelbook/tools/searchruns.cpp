// The song, multi-song and data search runs, and their tests of one tape.
#include "reelbook/tools/searchruns.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/core/fieldtext.h"
#include "platform/gui/controls.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/pump.h"
#include "reelbook/app/catalogreader.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/progress.h"
#include "reelbook/app/tapelist.h"
#include "reelbook/tools/searchwindow.h"
#include "reelbook/tools/tapefilter.h"

// --- the tests ----------------------------------------------------------------------

std::string_view SlotTitle(const TAPESONG& song) {
  const void* end = std::memchr(song.title, '\0', sizeof song.title);
  const std::size_t n = end ? static_cast<std::size_t>(static_cast<const char*>(end) - song.title)
                            : sizeof song.title;
  return {song.title, n};
}

JamCodeExclusions::JamCodeExclusions(plat::BlockHandle table, int codeCount)
    : excluded_(static_cast<std::size_t>(std::max(codeCount, 0)) + 1, false) {
  if (!table) return;
  const std::size_t size = plat::blockSize(table);
  const std::uint8_t* bytes = plat::lockBlock(table);
  for (std::size_t code = 0; code < excluded_.size(); ++code) {
    const std::size_t offset = code * sizeof(JAMCODE);
    if (offset + sizeof(JAMCODE) > size) break;
    std::int16_t exclude = 0;
    std::memcpy(&exclude, bytes + offset + offsetof(JAMCODE, excludeFromSearch), sizeof exclude);
    excluded_[code] = exclude != 0;
  }
  plat::unlockBlock(table);
}

bool JamCodeExclusions::Excluded(int code) const {
  if (code < 0 || static_cast<std::size_t>(code) >= excluded_.size()) code = 0;
  return excluded_[static_cast<std::size_t>(code)];
}

void LowerAsciiLetters(char* text, std::size_t size) {
  // Every byte of the field, without a branch per byte; bytes behind a
  // terminator carry no meaning, and the searches fold only their own copy.
  for (std::size_t i = 0; i < size; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    text[i] = static_cast<char>(c + (static_cast<unsigned char>(c - 'A') < 26 ? 32 : 0));
  }
}

std::string LowerAsciiLetters(std::string_view text) {
  std::string lower(text);
  LowerAsciiLetters(lower.data(), lower.size());
  return lower;
}

std::vector<std::string> SplitTitleList(std::string_view list) {
  std::vector<std::string> titles;
  std::size_t from = 0;
  while (from <= list.size()) {
    std::size_t tilde = list.find('~', from);
    if (tilde == std::string_view::npos) tilde = list.size();
    if (tilde > from) titles.emplace_back(list.substr(from, tilde - from));
    from = tilde + 1;
  }
  return titles;
}

plat::BlockHandle MakeTitleList(const std::vector<std::string>& titles) {
  std::string text;
  for (const std::string& title : titles) text += title + "~";
  plat::BlockHandle block = plat::allocBlock(text.size() + 1);
  if (!block) return nullptr;
  std::memcpy(plat::lockBlock(block), text.c_str(), text.size() + 1);
  plat::unlockBlock(block);
  return block;
}

std::string TitleListText(plat::BlockHandle list) {
  if (!list) return {};
  const std::size_t size = plat::blockSize(list);
  const char* bytes = reinterpret_cast<const char*>(plat::lockBlock(list));
  const void* end = std::memchr(bytes, '\0', size);
  std::string text(bytes, end ? static_cast<std::size_t>(static_cast<const char*>(end) - bytes) : size);
  plat::unlockBlock(list);
  return text;
}

bool SlotHoldsTitle(const char* slotTitle, std::string_view title) {
  if (title.empty()) return true;
  const std::size_t n = ::strnlen(slotTitle, sizeof TAPESONG::title);
  if (n < title.size()) return false;
  // The places where the title's first character stands, each compared.
  const char first = title.front();
  const char* const last = slotTitle + (n - title.size());
  for (const char* at = slotTitle; at <= last; ++at) {
    at = static_cast<const char*>(std::memchr(at, first, static_cast<std::size_t>(last - at) + 1));
    if (!at) return false;
    if (std::memcmp(at + 1, title.data() + 1, title.size() - 1) == 0) return true;
  }
  return false;
}

bool SongSlotMatches(const TAPESONG& song, std::string_view title, const JamCodeExclusions& jam) {
  return SlotTitle(song).find(title) != std::string_view::npos && !jam.Excluded(int(song.jamCode));
}

// --- the runs -------------------------------------------------------------------------

namespace {

using Window = DarIde_SongSearchDialog;

// One run: what every kind does before, between and after its tests.
class SearchRun {
 public:
  explicit SearchRun(Window& window) : window_(window) {}

  // The start that every kind shares, after the kind's texts are set.
  bool Start() {
    BusyFlag = 1;
    window_.runActive = true;
    window_.BeginList();
    // The window shows what it looks for before the first tape is read, and
    // stands where a box it owns can be put over it.
    plat::drainMessages();
    plat::setWaitCursor(true);
    if (MainWindowHandle) MainWindowHandle->EnableWindow(false);
    prefs_ = LabelPrefs;
    if (!reader_.open(CatalogPath)) {
      const int error = errno;
      failure_ = "Cannot read the catalog file " + CatalogPath + ": " + std::strerror(error) +
                 ". Nothing was searched.";
      return false;
    }
    lines_ = TapeListBox ? std::min<int>(TapeListBox->GetCount(), static_cast<int>(ListIndexMap.size())) : 0;
    return true;
  }

  int Lines() const { return lines_; }
  std::int16_t Record(int line) const { return ListIndexMap[static_cast<std::size_t>(line)]; }

  // Reads the record into the run's tape; a record the file no longer
  // holds whole is counted and skipped.
  bool Read(std::int16_t record) {
    if (reader_.read(record, tape_, prefs_)) return true;
    ++unreadable_;
    return false;
  }
  TAPE& Tape() { return tape_; }
  // The record where the reader holds it, for a look at a few fields
  // without a copy; null (and counted) as for Read.
  const TAPE* Peek(std::int16_t record) {
    const TAPE* held = reader_.fetch(record, prefs_);
    if (!held) ++unreadable_;
    return held;
  }
  // The record of Peek becomes the run's tape.
  TAPE& Take(const TAPE& held) {
    std::memcpy(static_cast<void*>(&tape_), &held, TAPE_RECORD_SIZE);
    return tape_;
  }

  // Lets the waiting messages through and tests the cancel flag: false when
  // the user confirmed the cancel. The pump lets the loop run only every few
  // milliseconds anyway; asking it every 32nd slot spares a million clock
  // reads a catalog without changing what the user sees (32 slots take well
  // under a microsecond), and Cancel can only have been pressed in a pump.
  bool Step() {
    if (++steps_ % kStepsPerPump != 0) return true;
    plat::pumpOneMessage();
    if (!window_.cancelRequested) return true;
    if (UseBeeps) MessageBeep(0);
    if (MessageBox(&window_, "Cancel Search?", "Reelbook - Verify", MB_YESNO | MB_ICONQUESTION) == IDYES)
      return false;
    window_.cancelRequested = 0;
    return true;
  }

  // The end of every run: the cancelled and the empty one close the window.
  void Finish(bool cancelled, const std::string& noHitsText, const std::string& caption) {
    const bool hits = !cancelled && failure_.empty() && window_.GetResultCount() > 0;
    if (!cancelled && !hits && failure_.empty() && UseBeeps) MessageBeep(0);
    window_.StopLight();
    if (!failure_.empty()) {
      MessageBox(&window_, failure_.c_str(), "Reelbook - File Error", MB_OK | MB_ICONSTOP);
    } else if (!cancelled && !hits) {
      MessageBox(&window_, noHitsText.c_str(), "Song Search Error", MB_OK | MB_ICONEXCLAMATION);
    }
    if (unreadable_ > 0 && failure_.empty() && !cancelled) {
      const std::string text = std::to_string(unreadable_) + (unreadable_ == 1 ? " tape" : " tapes") +
                               " of " + CatalogPath +
                               " could not be read and were not searched. The file may have "
                               "changed since it was opened.";
      MessageBox(&window_, text.c_str(), "Reelbook - File Error", MB_OK | MB_ICONEXCLAMATION);
    }
    FreeTitles();
    BusyFlag = 0;
    window_.runActive = false;
    if (MainWindowHandle) MainWindowHandle->EnableWindow(true);
    if (!hits) {
      // Its CanClose takes it out of the registry; the object goes with it.
      window_.CloseWindow(IDCANCEL);
      return;
    }
    window_.FinishList();
    window_.SetCaption(caption.c_str());
    if (auto* list = window_.ControlWithId<TListBox>(Window::IDC_RESULTLIST)) list->SetSelIndex(0);
    // The first hit is current; the other windows follow when a row is chosen.
    CurrentRecord = window_.ResultRecords().front();
    ReadCurrentTape(CurrentRecord, &window_);
    window_.SetFocus();
    SelectionKind = 3;
    if (SongListFilled && SongPaneListBox) SongPaneListBox->SetSelIndex(-1);
    window_.ShowResultButtons();
  }

 private:
  void FreeTitles() {
    if (window_.titleListHandle) window_.titleListHandle = plat::freeBlock(window_.titleListHandle);
  }

  Window& window_;
  CatalogReader reader_;
  TAPE tape_;
  LABELPREFS prefs_{};
  int lines_ = 0;
  int unreadable_ = 0;
  std::string failure_;
  static constexpr unsigned kStepsPerPump = 32;
  unsigned steps_ = kStepsPerPump - 1;  // the first step pumps
};

// "1 version", "2 versions".
std::string Count(std::size_t n, const char* one, const char* many) {
  return " - " + std::to_string(n) + (n > 1 ? many : one);
}

}  // namespace

void RunSongSearch(Window& window) {
  const std::string title = plat::fieldText(SearchTitle, sizeof SearchTitle);
  window.SetCaption("Search In Progress...");
  window.SetDlgItemText(Window::IDC_SEARCHTEXT, title.c_str());
  SearchRun run(window);
  bool cancelled = false;
  if (run.Start()) {
    const JamCodeExclusions jam(JamCodeTable, int(LabelPrefs.jamCodeCount));
    constexpr int kSlots = sizeof(TAPE::songs) / sizeof(TAPESONG);
    for (int i = 0; i < run.Lines() && !cancelled; ++i) {
      const std::int16_t record = run.Record(i);
      // Most tapes hold no such song: their titles are looked at where the
      // file's buffer holds them, and only a tape with a match is copied.
      const TAPE* held = run.Peek(record);
      if (!held) continue;
      TAPE* tape = nullptr;
      bool tapeListed = false;
      for (int s = 0; s < kSlots; ++s) {
        if (SlotHoldsTitle(held->songs[s].title, title)) {
          if (!tape) tape = &run.Take(*held);
          if (!jam.Excluded(int(tape->songs[s].jamCode)) && CurrentFilter.MatchTape(*tape)) {
            // The line is built once per tape; its other slots repeat it.
            if (tapeListed) {
              window.RepeatLastResult(record);
            } else {
              window.AddResult(*tape, record);
              tapeListed = true;
            }
          }
        }
        if (!run.Step()) {
          cancelled = true;
          break;
        }
      }
    }
  }
  run.Finish(cancelled, " No versions of " + title + " found.  ",
             title + Count(window.ResultRecords().size(), " version", " versions"));
}

void RunMultiSongSearch(Window& window, std::int16_t order) {
  window.titleOrder = order;
  plat::setFieldText(SearchTitle, sizeof SearchTitle, "Multi Search");
  window.SetCaption("Search In Progress...");
  const std::vector<std::string> titles = SplitTitleList(TitleListText(window.titleListHandle));
  std::string shown;
  std::vector<std::string> folded;
  for (const std::string& t : titles) {
    if (!shown.empty()) shown += ", ";
    shown += t;
    folded.push_back(LowerAsciiLetters(t));
  }
  window.SetDlgItemText(Window::IDC_SEARCHTEXT, shown.c_str());
  SearchRun run(window);
  bool cancelled = false;
  if (run.Start()) {
    for (int i = 0; i < run.Lines() && !cancelled; ++i) {
      const std::int16_t record = run.Record(i);
      if (!run.Read(record)) continue;
      TAPE& tape = run.Tape();
      if (!CurrentFilter.MatchTape(tape)) continue;
      if (TapeHoldsTitles(tape, folded, order, [&] { return run.Step(); }, &cancelled))
        window.AddResult(tape, record);
    }
  }
  run.Finish(cancelled, " No versions of Multi Search found.  ",
             "Multi Search" + Count(window.ResultRecords().size(), " version", " versions"));
}

void RunDataSearch(Window& window) {
  char description[TAPEFILTER::DESCRIPTION_SIZE] = "";
  window.searchCriteria.DescribeFilter(description, sizeof description);
  window.SetDlgItemText(Window::IDC_SEARCHTEXT, description);
  window.SetCaption("Data Search In Progress...");
  SearchRun run(window);
  bool cancelled = false;
  if (run.Start()) {
    for (int i = 0; i < run.Lines() && !cancelled; ++i) {
      const std::int16_t record = run.Record(i);
      if (run.Read(record) && window.searchCriteria.MatchTape(run.Tape()))
        window.AddResult(run.Tape(), record);
      if (!run.Step()) cancelled = true;
    }
  }
  std::string name = plat::fieldText(window.searchCriteria.setName, sizeof window.searchCriteria.setName);
  if (name.empty()) name = "Data Search";
  run.Finish(cancelled, " No versions of Data Search found.  ",
             name + Count(window.ResultRecords().size(), " match", " matches"));
}
