// Song lines of the add/edit tape dialog: cut and insert within a column,
// copy, paste and insert through the clipboard for any focused field, the
// focus tracking, and the songs toolbox with its type-ahead, paste and
// insert.
#include "reelbook/app/songlines.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/profile.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/controls.h"
#include "platform/gui/edit.h"
#include "platform/testsupport/msgbox_script.h"
#include "reelbook/app/addtapedlg.h"
#include "reelbook/app/songstoolbox.h"
#include "reelbook/tests/mainframe.h"

namespace {

using mainframe::makeTape;
using Dlg = DarIde_AddTapeDlg;
using Box = SongsToolBox;

class SongLinesTest : public mainframe::MainFrameTest {
 protected:
  // A catalog whose song list holds a few titles, a jam-code table of three
  // codes and the dialog open on its tape.
  void open(bool readSongsAtOpen = true) {
    const std::string path = file("songs.rbf");
    TAPE tape = makeTape("Cream", "19680310", "Fillmore");
    const char* titles[] = {"Dark Star", "dark hollow", "Sugaree", "Deal"};
    for (int i = 0; i < 4; ++i)
      plat::setFieldText(tape.songs[i].title, sizeof tape.songs[i].title, titles[i]);
    mainframe::writeCatalog(path, {tape});
    plat::writeProfileString("Reelbook", "ReadSongsAtOpen", readSongsAtOpen ? "1" : "0",
                             "reelbook.ini");
    QdeckMain& frame = startFrame();
    JamCodeTable = plat::freeBlock(JamCodeTable);
    JamCodeTable = plat::allocBlock(5 * sizeof(JAMCODE));
    for (int n = 1; n <= 3; ++n) {
      JAMCODE code{};
      code.codeName[0] = static_cast<char>('A' + n - 1);
      std::memcpy(plat::lockBlock(JamCodeTable) + n * sizeof(JAMCODE), &code, sizeof code);
      plat::unlockBlock(JamCodeTable);
    }
    LabelPrefs.jamCodeCount = 3;
    PendingFileName = path;
    frame.OpenCatalogFile();
    frame.AddTape();
    ASSERT_NE(AddTapeWindow, nullptr);
  }

  Dlg& dialog() { return *AddTapeWindow; }
  std::string text(TDialog& d, int id) {
    char buffer[160] = "";
    d.GetDlgItemText(id, buffer, sizeof buffer);
    return buffer;
  }
  std::string text(int id) { return text(dialog(), id); }
  int jam(int line) {
    return dialog().ControlWithId<plat::ListControl>(line + 1000)->GetSelIndex();
  }

  // Line n of a column as "title/jam code".
  std::string line(int id) { return text(id) + "/" + std::to_string(jam(id)); }
  std::vector<std::string> column(int first) {
    std::vector<std::string> out;
    for (int id = first; id < first + 17; ++id) out.push_back(line(id));
    return out;
  }

  // Every line titled after its place ("a5", "b12") with jam code line % 4.
  void fillLines() {
    for (int id = 4001; id <= 4034; ++id) {
      const int n = id <= 4017 ? id - 4000 : id - 4017;
      dialog().SetDlgItemText(id, ((id <= 4017 ? "a" : "b") + std::to_string(n)).c_str());
      dialog().ControlWithId<plat::ListControl>(id + 1000)->SetSelIndex(n % 4);
    }
  }

  static std::string lineText(char column, int n) {
    return column + std::to_string(n) + "/" + std::to_string(n % 4);
  }
  static std::vector<std::string> untouched(char column) {
    std::vector<std::string> out;
    for (int n = 1; n <= 17; ++n) out.push_back(lineText(column, n));
    return out;
  }

  void focus(int id, int code) { dialog().EvCommand(id, code); }

  Box& toolbox() { return *dialog().toolbox; }
  plat::ListControl& titles() {
    return *toolbox().ControlWithId<plat::ListControl>(Box::IDC_TITLES);
  }
  bool enabled(int id) { return toolbox().ChildWithId(id)->IsWindowEnabled(); }
};

TEST_F(SongLinesTest, CutAndInsertShiftOnlyTheirOwnColumnWithTheJamCodes) {
  open();
  struct Case {
    const char* name;
    int focused;
    bool insert;
    std::vector<std::string> tape1;  // what the lines of tape 1 become
  };
  auto shifted = [](std::vector<std::string> lines, int at, bool insert) {
    if (insert) {
      lines.insert(lines.begin() + at, "new/0");
      lines.pop_back();
    } else {
      lines.erase(lines.begin() + at);
      lines.push_back("/0");
    }
    return lines;
  };
  const std::vector<std::string> a = untouched('a');
  const std::vector<Case> cases = {
      {"cut line 5", 4005, false, shifted(a, 4, false)},
      {"cut line 17", 4017, false, shifted(a, 16, false)},
      {"insert at line 5", 4005, true, shifted(a, 4, true)},
      {"insert at line 17", 4017, true, shifted(a, 16, true)},
      {"cut in tape 2", 4022, false, a},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fillLines();
    ASSERT_TRUE(plat::setClipboardText("new"));
    focus(c.focused, EN_SETFOCUS);
    if (c.insert)
      dialog().InsertSongLine();
    else
      dialog().CutSongLine();
    EXPECT_EQ(column(4001), c.tape1);
    if (c.focused <= 4017) {
      EXPECT_EQ(column(4018), untouched('b'));
    }
  }
  // Cutting in tape 2 closes the gap there; a cut line is on the clipboard.
  EXPECT_EQ(column(4018), shifted(untouched('b'), 4, false));
  EXPECT_EQ(plat::clipboardText(), std::optional<std::string>("b5"));
}

TEST_F(SongLinesTest, AFullTitleMovesWholeWithItsJamCode) {
  open();
  fillLines();
  const std::string full(32, 'Z');
  dialog().SetDlgItemText(4006, full.c_str());
  dialog().ControlWithId<plat::ListControl>(5006)->SetSelIndex(3);
  focus(4005, EN_SETFOCUS);
  dialog().CutSongLine();
  EXPECT_EQ(line(4005), full + "/3");
  ASSERT_TRUE(plat::setClipboardText("x"));
  dialog().InsertSongLine();
  EXPECT_EQ(line(4006), full + "/3");
  // And the record takes all 32 characters and the code.
  dialog().ReadTapeFromDialog(dialog().editedTape);
  EXPECT_EQ(std::string(dialog().editedTape.songs[5].title, 32), full);
  EXPECT_EQ(int(dialog().editedTape.songs[5].jamCode), 3);
}

TEST_F(SongLinesTest, CopyCutPasteAndInsertActOnWhicheverFieldWasFocusedLast) {
  open();
  dialog().SetDlgItemText(TapeFuncs::IDC_LOCATION, "Barton Hall");
  focus(TapeFuncs::IDC_LOCATION, CBN_SETFOCUS);
  // Focusing the buttons, a jam-code list or a length leaves the field tracked.
  focus(Dlg::IDC_FIRSTJAM + 3, CBN_SETFOCUS);
  focus(Dlg::IDC_TAPE1TIME, CBN_SETFOCUS);
  EXPECT_EQ(dialog().focusedField, TapeFuncs::IDC_LOCATION);

  dialog().CopySongLine();
  EXPECT_EQ(plat::clipboardText(), std::optional<std::string>("Barton Hall"));
  dialog().CutSongLine();
  EXPECT_EQ(text(TapeFuncs::IDC_LOCATION), "");

  focus(TapeFuncs::IDC_COMMENT2, EN_SETFOCUS);
  dialog().PasteSongLine();
  EXPECT_EQ(text(TapeFuncs::IDC_COMMENT2), "Barton Hall");
  dialog().SetDlgItemText(TapeFuncs::IDC_COMMENT2, "x");
  dialog().InsertSongLine();  // outside the song lines an insert is a paste
  EXPECT_EQ(text(TapeFuncs::IDC_COMMENT2), "Barton Hall");
}

TEST_F(SongLinesTest, TheClipboardCarriesOneLineOfAtMost127Characters) {
  open();
  struct Case {
    std::string onClipboard;
    std::string pasted;
  } cases[] = {
      {"Dark Star\r\nSt. Stephen", "Dark Star"},
      {"Dark\tStar", "Dark Star"},
      {std::string(200, 'c'), std::string(127, 'c')},
      {"Caf\xE9", "Caf\xE9"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(plat::setClipboardText(c.onClipboard));
    EXPECT_EQ(songlines::PastedText(), std::optional<std::string>(c.pasted));
  }
  // A field pasted into keeps to what it stores; a copy takes at most 126.
  focus(4001, EN_SETFOCUS);
  ASSERT_TRUE(plat::setClipboardText(std::string(200, 'c')));
  dialog().PasteSongLine();
  EXPECT_EQ(text(4001), std::string(32, 'c'));
  ASSERT_TRUE(songlines::CopyText(std::string(200, 'e')));
  EXPECT_EQ(plat::clipboardText(), std::optional<std::string>(std::string(126, 'e')));
}

// The toolbox stands beside the dialog where the screen has room for it,
// level with its top, and never outside the screen's work area (a dialog low
// on the screen does not push it off the bottom).
TEST_F(SongLinesTest, TheToolboxOpensBesideTheDialogInsideTheScreen) {
  open();
  const TRect area = dialog().GetWorkArea();
  const TRect d0 = dialog().GetWindowRect();
  const int lowY = area.bottom - d0.Height() / 3;
  for (const TPoint at : {TPoint{area.left, area.top}, TPoint{area.left, lowY},
                          TPoint{area.right - d0.Width(), area.top + 10}}) {
    SCOPED_TRACE(testing::Message() << "dialog at " << at.x << "," << at.y);
    dialog().MoveWindow(at.x, at.y, d0.Width(), d0.Height());
    ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SONGS));
    plat::drainMessages();
    const TRect d = dialog().GetWindowRect();
    const TRect t = toolbox().GetWindowRect();
    EXPECT_GE(t.left, area.left);
    EXPECT_GE(t.top, area.top);
    EXPECT_LE(t.right, area.right);
    EXPECT_LE(t.bottom, area.bottom);
    if (d.right + t.Width() < area.right) {
      EXPECT_GT(t.left, d.right);
      EXPECT_EQ(t.top, std::min(d.top, area.bottom - t.Height()));
    } else if (d.left - t.Width() > area.left) {
      EXPECT_LT(t.right, d.left);
    }
    toolbox().CloseWindow(IDCANCEL);
    ASSERT_EQ(dialog().toolboxOpen, 0);
  }
}

TEST_F(SongLinesTest, TheToolboxTypeAheadSelectsTheFirstTitleInAnyCase) {
  open();
  ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SONGS));
  ASSERT_EQ(dialog().toolboxOpen, 1);
  ASSERT_NE(toolbox().widget(), nullptr);
  EXPECT_TRUE(toolbox().IsWindowVisible());
  EXPECT_STREQ(toolbox().GetClassName(), "SongsToolBox");
  ASSERT_EQ(titles().GetCount(), 4);
  // The window opens with its buttons on: the dialog's first song line was focused.
  EXPECT_TRUE(enabled(Box::IDC_SELECT));
  EXPECT_TRUE(enabled(Box::IDC_PASTE));

  // The list's prefix search starts at its second title and wraps to the first.
  auto selected = [this] {
    char title[40] = "";
    titles().GetString(title, titles().GetSelIndex(), sizeof title);
    return std::string(title);
  };
  toolbox().SetDlgItemText(Box::IDC_TITLE, "DARK");
  EXPECT_EQ(selected(), "Dark Star");
  EXPECT_TRUE(enabled(Box::IDC_PASTE));
  EXPECT_TRUE(enabled(Box::IDC_INSERT));
  toolbox().SetDlgItemText(Box::IDC_TITLE, "dark h");
  EXPECT_EQ(selected(), "dark hollow");
  toolbox().SetDlgItemText(Box::IDC_TITLE, "su");
  EXPECT_EQ(selected(), "Sugaree");
  toolbox().SetDlgItemText(Box::IDC_TITLE, "zz");
  EXPECT_EQ(titles().GetSelIndex(), -1);
  EXPECT_TRUE(enabled(Box::IDC_PASTE));
  toolbox().SetDlgItemText(Box::IDC_TITLE, "");
  EXPECT_EQ(titles().GetSelIndex(), -1);
  EXPECT_FALSE(enabled(Box::IDC_PASTE));
  EXPECT_FALSE(enabled(Box::IDC_INSERT));

  // Select puts the listed title into the edit.
  titles().SetSelIndex(2);
  ASSERT_TRUE(toolbox().PressButton(Box::IDC_SELECT));
  EXPECT_EQ(text(toolbox(), Box::IDC_TITLE), "Deal");
}

TEST_F(SongLinesTest, ToolboxPastesMoveDownTheLinesAndInsertsOpenAGap) {
  open();
  fillLines();
  ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SONGS));
  focus(4017, EN_SETFOCUS);
  toolbox().SetDlgItemText(Box::IDC_TITLE, "Sugaree");
  ASSERT_TRUE(toolbox().PressButton(Box::IDC_PASTE));
  EXPECT_EQ(line(4017), "Sugaree/0");
  EXPECT_EQ(dialog().focusedField, 4018);  // on to the first line of tape 2
  EXPECT_EQ(text(toolbox(), Box::IDC_TITLE), "");
  EXPECT_FALSE(enabled(Box::IDC_PASTE));
  EXPECT_TRUE(enabled(Box::IDC_SELECT));

  toolbox().SetDlgItemText(Box::IDC_TITLE, "Deal");
  ASSERT_TRUE(toolbox().PressButton(Box::IDC_INSERT));
  EXPECT_EQ(line(4018), "Deal/0");
  EXPECT_EQ(line(4019), "b1/1");
  EXPECT_EQ(line(4034), "b16/0");
  EXPECT_EQ(dialog().focusedField, 4018);

  // After the last line there is no song line: the buttons go off.
  focus(4034, EN_SETFOCUS);
  toolbox().SetDlgItemText(Box::IDC_TITLE, "Dark Star");
  ASSERT_TRUE(toolbox().PressButton(Box::IDC_PASTE));
  EXPECT_EQ(dialog().focusedField, 4035);
  EXPECT_FALSE(enabled(Box::IDC_SELECT));
  focus(TapeFuncs::IDC_ARTIST, CBN_SETFOCUS);
  EXPECT_FALSE(enabled(Box::IDC_SELECT));
  focus(4002, EN_SETFOCUS);
  EXPECT_TRUE(enabled(Box::IDC_SELECT));
}

TEST_F(SongLinesTest, TheToolboxFillsAnUnfilledSongListFirstAndClosesWithTheDialog) {
  open(false);
  ASSERT_EQ(SongListFilled, 0);
  ASSERT_EQ(PaneLayout, 1);
  ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SONGS));
  EXPECT_EQ(PaneLayout, 2);
  EXPECT_EQ(SongListFilled, 1);
  EXPECT_EQ(titles().GetCount(), 4);
  ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SONGS));  // once open, "Songs..." does nothing more
  EXPECT_EQ(titles().GetCount(), 4);

  // Closing the toolbox tells the dialog; "Songs..." opens it again.
  ASSERT_TRUE(toolbox().PressButton(IDOK));
  EXPECT_EQ(dialog().toolboxOpen, 0);
  ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SONGS));
  EXPECT_EQ(dialog().toolboxOpen, 1);
  EXPECT_EQ(titles().GetCount(), 4);

  // Closing the dialog closes its toolbox.
  {
    plat::testing::MessageBoxScript boxes;
    boxes.expect("Save changes", IDNO);
    ASSERT_TRUE(dialog().PressButton(Dlg::IDC_CLOSE));
  }
  EXPECT_EQ(dialog().toolboxOpen, 0);
  EXPECT_EQ(toolbox().widget(), nullptr);
}

}  // namespace
