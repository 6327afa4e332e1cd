// DarIDE_RBMultiSearch: the multi-song search dialog (23504). The user puts
// together up to 32 song titles, taken from the song window's titles or
// typed in, chooses how their order counts, and starts a multi-song search,
// which opens a search result window (tools/searchwindow.h). The dialog is
// modeless, exists at most once (MultiSearchWindow, MultiSearchOpen) and
// stays open after a search, so that the list can be changed and searched
// again. Its object goes with its window.
//
// The titles travel to the search as a list of titles each followed by "~",
// so a typed title with a "~" in it is refused with a message instead of
// being split in two.
#pragma once

#include <memory>
#include <string>

#include "platform/gui/dialog.h"

inline constexpr int IDD_MULTISEARCH = 23504;

class DarIDE_RBMultiSearch : public TDialog {
 public:
  static constexpr int IDC_SEARCHFOR = 101;
  static constexpr int IDC_SONGLIST = 102;
  static constexpr int IDC_ADD = 103;
  static constexpr int IDC_REMOVE = 104;
  static constexpr int IDC_EXACTORDER = 105;
  static constexpr int IDC_THISORDER = 106;
  static constexpr int IDC_ANYORDER = 107;
  static constexpr int IDC_CUSTOMTITLE = 108;
  static constexpr int IDC_ADDCUSTOM = 109;
  static constexpr int IDC_CLEARALL = 110;
  static constexpr int IDC_SEARCH = 111;
  static constexpr int IDC_FILENAME = 200;
  static constexpr int IDC_FILTERNAME = 924;
  static constexpr int IDC_HELP = 219;
  static constexpr int HELP_TOPIC = 13;

  static constexpr int MAX_TITLES = 32;
  static constexpr int CUSTOM_TITLE_CHARS = 30;

  DarIDE_RBMultiSearch(TWindow* parent, int resourceId, void* module = nullptr);
  ~DarIDE_RBMultiSearch() override;

  void EvInitDialog() override;
  bool CanClose() override;
  void Destroy(int result = IDCANCEL) override;
  const char* GetClassName() const override { return "DarIDE_RBMultiSearch"; }
  // Expires when the object goes.
  std::weak_ptr<char> Life() const { return alive_; }

  void FillSongList();
  void AddSearchSong();
  void RemoveSearchSong();
  void AddCustomSong();
  void ClearSearchSongs();
  void SearchForSelected();
  void SongListSelected();
  void CustomTitleChanged();
  void StartMultiSongSearch();

 private:
  void Enable(int id, bool enable);
  // Appends a title to the "Search For" list; false (and a message) for a
  // title holding "~".
  bool AppendTitle(const std::string& title);
  std::string CustomTitle() const;

  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

// The Multi-Song Search command after its guards: an open dialog is restored
// and focused; otherwise one is made and shown.
void OpenMultiSearchDialog(TWindow* mainFrame);
// Closes the dialog when it is open; its object goes.
void CloseMultiSearchDialog();
