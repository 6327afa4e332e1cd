// List boxes and combo boxes: lines, finds, selection and notifications, and
// the list box's size with a full catalog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QKeyEvent>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/collate.h"
#include "platform/core/text1252.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/font.h"
#include "platform/gui/pump.h"

namespace {

// A top-level window with one control in it, and the notifications it sent.
template <class Control>
class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ensureTestApplication();
    window_ = std::make_unique<TWindow>(nullptr, "Test");
    window_->widget()->resize(300, 240);
  }

  Control* make(unsigned style) {
    auto* control = new Control(window_.get(), 101, 10, 10, 200, 200, style);
    control->SetNotifyHandler([this](int code) { notes_.push_back(code); });
    return control;
  }

  Control* makeWith(const std::vector<std::string>& lines, unsigned style) {
    Control* control = make(style);
    for (const std::string& line : lines) control->AddString(line.c_str());
    return control;
  }

  static std::vector<std::string> lines(const plat::ListControl& control) {
    std::vector<std::string> out;
    char buffer[256];
    for (int i = 0; i < control.GetCount(); ++i) {
      control.GetString(buffer, i, sizeof buffer);
      out.emplace_back(buffer);
    }
    return out;
  }

  std::unique_ptr<TWindow> window_;
  std::vector<int> notes_;
};

// Styles asking each kind of control for a sorted or an unsorted list, and
// what its widget shows for a line.
template <class Control>
struct Kind;
template <>
struct Kind<TListBox> {
  static constexpr unsigned plain = LBS_NOTIFY;
  static constexpr unsigned sorted = LBS_NOTIFY | LBS_SORT;
  static QString shown(const TListBox& c, int row) {
    auto* view = static_cast<QListView*>(c.widget());
    return view->model()->index(row, 0).data().toString();
  }
};
template <>
struct Kind<TComboBox> {
  static constexpr unsigned plain = CBS_DROPDOWN;
  static constexpr unsigned sorted = CBS_DROPDOWN | CBS_SORT;
  static QString shown(const TComboBox& c, int row) {
    return static_cast<QComboBox*>(c.widget())->itemText(row);
  }
};

template <class Control>
class LineListTest : public ControlTest<Control> {};
using LineControls = ::testing::Types<TListBox, TComboBox>;
TYPED_TEST_SUITE(LineListTest, LineControls);

TYPED_TEST(LineListTest, SortedListKeepsCollationOrder) {
  struct Case {
    std::vector<std::string> added;
    std::vector<std::string> expected;
  } cases[] = {
      {{"f", "\xE9", "d", "e"}, {"d", "e", "\xE9", "f"}},  // é right after e
      {{"beta", "Alpha", "10 Years", "(live)", "alpha", "\xC6sop", "Zeta"},
       {"(live)", "10 Years", "Alpha", "alpha", "\xC6sop", "beta", "Zeta"}},
      {{"\xE9lan", "eel", "\xC9" "clair", "Eel"}, {"\xC9" "clair", "eel", "Eel", "\xE9lan"}},
  };
  for (const Case& c : cases) {
    auto* control = this->makeWith(c.added, Kind<TypeParam>::sorted);
    EXPECT_EQ(this->lines(*control), c.expected);
    delete control;
  }

  auto* control = this->makeWith({"b", "d"}, Kind<TypeParam>::sorted);
  EXPECT_EQ(control->AddString("c"), 1);
  EXPECT_EQ(control->AddString("B"), 1);  // after the line equal to it
  EXPECT_EQ(control->InsertString("zz", 0), 0);  // an insert goes where it is told
  EXPECT_EQ(this->lines(*control), (std::vector<std::string>{"zz", "b", "B", "c", "d"}));
}

TYPED_TEST(LineListTest, FindsIgnoreCaseAndWrapRound) {
  auto* control =
      this->makeWith({"Apple", "banana", "Cherry", "apple pie", "\xC9" "clair"}, Kind<TypeParam>::plain);
  struct Case {
    bool exact;
    int startAfter;
    const char* text;
    int expected;
  } cases[] = {
      {false, -1, "app", 0},       {false, 0, "app", 3},
      {false, 3, "APP", 0},        // wraps round
      {false, 4, "\xE9", 4},       // ends with the start itself
      {false, 99, "ch", 2},        // out of range: from the top
      {false, -1, "", 0},          {false, -1, "x", -1},
      {false, -1, "apple pie and more", -1},
      {true, -1, "APPLE", 0},      {true, 0, "apple", 0},
      {true, -1, "apple p", -1},   {true, 2, "BANANA", 1},
      {true, -1, "\xE9" "CLAIR", 4},
  };
  for (const Case& c : cases) {
    const int found = c.exact ? control->FindExactString(c.startAfter, c.text)
                              : control->FindString(c.startAfter, c.text);
    EXPECT_EQ(found, c.expected) << (c.exact ? "exact " : "prefix ") << c.startAfter << " " << c.text;
  }
  control->ClearList();
  EXPECT_EQ(control->FindString(-1, ""), -1);
  EXPECT_EQ(control->FindExactString(-1, "Apple"), -1);
}

TYPED_TEST(LineListTest, LinesDataAndTheirLimits) {
  auto* control = this->makeWith({"Caf\xE9 au lait", "two"}, Kind<TypeParam>::plain);
  char buffer[32];
  EXPECT_EQ(control->GetStringLen(0), 12);
  EXPECT_EQ(control->GetString(buffer, 0, 5), 4);  // cut to the buffer
  EXPECT_STREQ(buffer, "Caf\xE9");
  EXPECT_EQ(control->GetString(buffer, 0, 1), 0);
  EXPECT_STREQ(buffer, "");
  std::memset(buffer, 'z', sizeof buffer);
  EXPECT_EQ(control->GetString(buffer, 0, 0), 0);
  EXPECT_EQ(buffer[0], 'z');
  EXPECT_EQ(control->GetString(buffer, 0), 12);
  EXPECT_STREQ(buffer, "Caf\xE9 au lait");
  EXPECT_EQ(control->GetString(buffer, 2), -1);
  EXPECT_EQ(control->GetString(buffer, -1, 10), -1);
  EXPECT_EQ(control->GetStringLen(2), -1);

  EXPECT_EQ(control->SetItemData(1, 0xDEADBEEF), 0);
  EXPECT_EQ(control->SetItemData(2, 1), -1);
  EXPECT_EQ(control->InsertString("zero", 0), 0);
  EXPECT_EQ(control->GetItemData(2), 0xDEADBEEFu);  // the datum moves with its line
  EXPECT_EQ(control->GetItemData(0), 0u);
  EXPECT_EQ(control->GetItemData(3), static_cast<std::uint32_t>(LB_ERR));

  EXPECT_EQ(control->InsertString("last", -1), 3);
  EXPECT_EQ(control->InsertString("beyond", 5), -1);
  EXPECT_EQ(control->DeleteString(0), 3);
  EXPECT_EQ(control->DeleteString(3), -1);
  EXPECT_EQ(this->lines(*control), (std::vector<std::string>{"Caf\xE9 au lait", "two", "last"}));
  control->ClearList();
  EXPECT_EQ(control->GetCount(), 0);
}

TYPED_TEST(LineListTest, EveryByteReachesTheWidgetAndComesBack) {
  std::string all;
  for (int b = 0x20; b < 0x100; ++b) all += static_cast<char>(b);
  auto* control = this->makeWith({all}, Kind<TypeParam>::plain);
  EXPECT_EQ(Kind<TypeParam>::shown(*control, 0), QString::fromStdString(plat::cp1252ToUtf8(all)));
  char buffer[256];
  control->GetString(buffer, 0);
  EXPECT_EQ(std::string(buffer), all);
}

TYPED_TEST(LineListTest, SelectionFromCodeSendsNothing) {
  auto* control = this->makeWith({"a", "b", "c"}, Kind<TypeParam>::plain);
  EXPECT_EQ(control->GetSelIndex(), -1);  // adding selects nothing
  EXPECT_EQ(control->SetSelIndex(1), 1);
  EXPECT_EQ(control->GetSelIndex(), 1);
  EXPECT_EQ(control->InsertString("a0", 0), 0);
  EXPECT_EQ(control->GetSelIndex(), 2);  // the same line stays selected
  EXPECT_EQ(control->SetSelIndex(-1), -1);
  EXPECT_EQ(control->GetSelIndex(), -1);
  EXPECT_EQ(control->SetSelIndex(2), 2);
  EXPECT_EQ(control->DeleteString(2), 3);
  EXPECT_EQ(control->GetSelIndex(), -1);
  EXPECT_EQ(control->SetSelIndex(3), -1);
  control->SetSelIndex(0);
  control->ClearList();
  EXPECT_EQ(control->GetSelIndex(), -1);
  EXPECT_TRUE(this->notes_.empty());
}

// --- list box ---------------------------------------------------------------

using ListBoxTest = ControlTest<TListBox>;

// Types text as a keyboard would, one character at a time (QTest types ASCII only).
void typeText(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
  }
}

QListView* viewOf(TListBox& list) { return static_cast<QListView*>(list.widget()); }

TEST_F(ListBoxTest, UserSelectionNotifies) {
  auto* list = makeWith({"a", "b", "c"}, LBS_NOTIFY);
  window_->Show(SW_SHOW);
  QListView* view = viewOf(*list);
  const QPoint row2 = view->visualRect(view->model()->index(2, 0)).center();

  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row2);
  EXPECT_EQ(list->GetSelIndex(), 2);
  EXPECT_EQ(notes_, std::vector<int>{LBN_SELCHANGE});
  QTest::keyClick(view, Qt::Key_Up);
  EXPECT_EQ(list->GetSelIndex(), 1);
  EXPECT_EQ(notes_, (std::vector<int>{LBN_SELCHANGE, LBN_SELCHANGE}));
  notes_.clear();
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row2);
  EXPECT_EQ(notes_.back(), LBN_DBLCLK);

  // Without LBS_NOTIFY the owner hears nothing.
  auto* quiet = makeWith({"a", "b"}, 0);
  quiet->widget()->move(0, 0);
  notes_.clear();
  QListView* quietView = viewOf(*quiet);
  QTest::mouseClick(quietView->viewport(), Qt::LeftButton, {},
                    quietView->visualRect(quietView->model()->index(1, 0)).center());
  EXPECT_EQ(quiet->GetSelIndex(), 1);
  EXPECT_TRUE(notes_.empty());
}

TEST_F(ListBoxTest, HandlerMayDeleteTheListBox) {
  auto* list = makeWith({"a", "b"}, LBS_NOTIFY);
  window_->Show(SW_SHOW);
  QListView* view = viewOf(*list);
  QPointer<QWidget> widget = view;
  list->SetNotifyHandler([list](int) { delete list; });
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->visualRect(view->model()->index(1, 0)).center());
  EXPECT_EQ(window_->ChildWithId(101), nullptr);
  QCoreApplication::sendPostedEvents();  // the widget goes once the handler has returned
  EXPECT_TRUE(widget.isNull());
}

TEST_F(ListBoxTest, RowsAreAsHighAsTheFontsCell) {
  auto* list = makeWith({"a", "b"}, 0);
  window_->Show(SW_SHOW);
  const TFont font("Arial", 30);
  TEXTMETRIC tm;
  font.GetTextMetrics(tm);
  list->SetFont(font);
  QListView* view = viewOf(*list);
  EXPECT_EQ(view->visualRect(view->model()->index(1, 0)).top(), tm.tmHeight);
  EXPECT_EQ(view->visualRect(view->model()->index(1, 0)).height(), tm.tmHeight);
}

TEST_F(ListBoxTest, HorizontalExtentAndTopIndex) {
  auto* list = make(0);
  for (int i = 0; i < 100; ++i) list->AddString(std::to_string(i).c_str());
  window_->Show(SW_SHOW);
  QListView* view = viewOf(*list);
  EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
  list->SetHorizontalExtent(2000);
  EXPECT_EQ(list->GetHorizontalExtent(), 2000);
  QApplication::processEvents();
  EXPECT_GT(view->horizontalScrollBar()->maximum(), 1500);
  list->SetHorizontalExtent(0);
  QApplication::processEvents();
  EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);

  EXPECT_EQ(list->GetTopIndex(), 0);
  EXPECT_EQ(list->SetTopIndex(40), 0);
  EXPECT_EQ(list->GetTopIndex(), 40);
  EXPECT_EQ(list->SetTopIndex(100), -1);
  EXPECT_EQ(list->GetTopIndex(), 40);
}

// The box shows whole lines: whatever height it is given, with or without
// its horizontal scroll bar, the last line it shows is not cut.
TEST_F(ListBoxTest, TheLastVisibleLineIsWhole) {
  auto* list = make(0);
  for (int i = 0; i < 100; ++i) list->AddString(std::to_string(i).c_str());
  window_->Show(SW_SHOW);
  QListView* view = viewOf(*list);
  const int row = list->GetItemHeight();
  ASSERT_GT(row, 0);
  for (const int extent : {0, 2000}) {
    list->SetHorizontalExtent(extent);
    for (int asked = 3 * row; asked < 4 * row + 3; ++asked) {
      SCOPED_TRACE(testing::Message() << "extent " << extent << " height " << asked);
      list->MoveWindow(5, 5, 120, asked);
      QApplication::processEvents();
      EXPECT_EQ(view->horizontalScrollBar()->isVisible(), extent > 0);
      EXPECT_LE(list->GetWindowRect().Height(), asked);
      EXPECT_GT(list->GetWindowRect().Height(), asked - row);
      EXPECT_EQ(view->viewport()->height() % row, 0);
      EXPECT_GT(view->viewport()->height(), 0);
    }
  }
}

// Thousands of inserts and deletes at random places, and sorted adds in
// random order, against a plain vector.
TEST_F(ListBoxTest, LinesStayInOrderAcrossManyChanges) {
  std::mt19937 random(11);
  auto* list = make(0);
  std::vector<std::string> expected;
  for (int step = 0; step < 6000; ++step) {
    if (expected.empty() || random() % 3 != 0) {
      const auto at = random() % (expected.size() + 1);
      const std::string text = std::to_string(step);
      ASSERT_EQ(list->InsertString(text.c_str(), static_cast<int>(at)), static_cast<int>(at));
      expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), text);
    } else {
      const auto at = random() % expected.size();
      list->DeleteString(static_cast<int>(at));
      expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
    }
  }
  EXPECT_EQ(lines(*list), expected);
  while (!expected.empty()) {
    const auto at = random() % expected.size();
    ASSERT_EQ(list->DeleteString(static_cast<int>(at)), static_cast<int>(expected.size() - 1));
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
    if (expected.size() % 500 == 0) {
      ASSERT_EQ(lines(*list), expected);
    }
  }
  list->AddString("again");
  EXPECT_EQ(lines(*list), std::vector<std::string>{"again"});

  auto* sorted = make(LBS_SORT);
  std::vector<std::string> added;
  for (int i = 0; i < 3000; ++i) {
    added.push_back(std::string(1, "aAbB\xE9\xC9" "e"[random() % 7]) + std::to_string(random() % 500));
    sorted->AddString(added.back().c_str());
  }
  std::stable_sort(added.begin(), added.end(), [](const std::string& a, const std::string& b) {
    return plat::compareCollatedNoCase(a.c_str(), b.c_str()) < 0;
  });
  EXPECT_EQ(lines(*sorted), added);
}

// Lines loaded in one go land in blocks of a few hundred rows; reads, finds,
// inserts, deletes and sorted adds at the rows on either side of a block's
// edge must address the right line.
TEST_F(ListBoxTest, LoadedLinesStayAddressableAcrossBlockEdges) {
  auto* list = make(LBS_SORT);
  std::vector<std::string> expected;
  for (int i = 0; i < 1200; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "t%05d", i * 10);
    expected.emplace_back(text);
  }
  list->SetSelIndex(-1);
  QSignalSpy inserted(viewOf(*list)->model(), &QAbstractItemModel::rowsInserted);
  QSignalSpy reset(viewOf(*list)->model(), &QAbstractItemModel::modelReset);
  list->LoadStrings(std::vector<std::string_view>(expected.begin(), expected.end()));
  EXPECT_EQ(inserted.count(), 0);
  EXPECT_EQ(reset.count(), 1);
  ASSERT_EQ(list->GetCount(), 1200);

  // Out of order, so that no read is helped by the one before.
  for (int row : {1024, 256, 0, 1199, 512, 255, 768, 257, 511, 1, 767, 513, 1023}) {
    char text[16] = "";
    list->GetString(text, row, sizeof text);
    EXPECT_EQ(text, expected[static_cast<std::size_t>(row)]) << row;
    EXPECT_EQ(list->FindExactString(-1, text), row);
    EXPECT_EQ(list->FindString(row, text), row) << "wraps round to itself";
  }

  // A sorted add goes after its equals, wherever the block edge falls.
  const auto noCase = [](const std::string& a, const std::string& b) {
    return plat::compareCollatedNoCase(a.c_str(), b.c_str()) < 0;
  };
  for (const char* text : {"T02550", "t02555", "t05105", "a", "t99999", "T05110", "t02550"}) {
    const auto at = std::upper_bound(expected.begin(), expected.end(), std::string(text), noCase);
    EXPECT_EQ(list->AddString(text), at - expected.begin()) << text;
    expected.insert(at, text);
  }
  // Inserting and deleting at the edges, mixed with reads in order.
  for (int row : {256, 257, 512, 0, 1205}) {
    EXPECT_EQ(list->InsertString("x", row), row);
    expected.insert(expected.begin() + row, "x");
  }
  EXPECT_EQ(lines(*list), expected);
  for (int row : {1209, 513, 512, 256, 255, 0}) {
    list->DeleteString(row);
    expected.erase(expected.begin() + row);
  }
  EXPECT_EQ(lines(*list), expected);
  EXPECT_EQ(list->SetItemData(700, 7), 0);
  EXPECT_EQ(list->GetItemData(700), 7u);
  EXPECT_EQ(list->GetItemData(699), 0u);

  // A load replaces the lines and drops the selection quietly.
  list->SetSelIndex(3);
  list->LoadStrings({"b", "c"});
  EXPECT_EQ(lines(*list), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(list->GetSelIndex(), -1);
  EXPECT_EQ(list->AddString("a"), 0);
  // Texts handed over in their block are kept there, and the lines behave alike.
  std::vector<char> block = {'q', '\0', 'p', '\0', 'r', 's', '\0'};
  const char* held = block.data();
  list->LoadStrings(std::move(block), {{held + 2, 1}, {held, 1}, {held + 4, 2}});
  EXPECT_EQ(list->AddString("pz"), 1);
  EXPECT_EQ(list->DeleteString(0), 3);
  EXPECT_EQ(list->AddString("RS"), 3);  // after its equal
  EXPECT_EQ(lines(*list), (std::vector<std::string>{"pz", "q", "rs", "RS"}));
  EXPECT_EQ(list->FindExactString(-1, "Q"), 1);
  list->LoadStrings({});
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(list->AddString("z"), 0);
  EXPECT_TRUE(notes_.empty());
}

// A full catalog (32,767 lines) fills the list at once; the limit is generous
// so that sanitizer builds pass, a normal build takes a small fraction of it.
TEST_F(ListBoxTest, FullCatalogFillsQuickly) {
  window_->Show(SW_SHOW);
  std::mt19937 random(7);
  for (unsigned style : {0u, LBS_SORT}) {
    auto* list = make(style);
    const auto start = std::chrono::steady_clock::now();
    char line[96];
    for (int i = 0; i < 32767; ++i) {
      std::snprintf(line, sizeof line, "Artist %08u            05/08/77  Location %d  Cassette  Master",
                    static_cast<unsigned>(random()), i);
      list->AddString(line);
    }
    list->SetSelIndex(32766);
    QApplication::processEvents();  // lays out and paints
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(list->GetCount(), 32767);
    EXPECT_LT(seconds, 3.0) << (style ? "sorted" : "unsorted");
    delete list;
  }
}

// Redraw off: a full catalog's lines come in without a paint; on paints once,
// with every line laid out.
TEST_F(ListBoxTest, RedrawOffPaintsNothingUntilOn) {
  struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++paints;
      return false;
    }
  } counter;
  auto* list = makeWith({"line 0"}, 0);
  window_->Show(SW_SHOW);
  QListView* view = viewOf(*list);
  view->viewport()->installEventFilter(&counter);
  plat::drainMessages();

  counter.paints = 0;
  list->SetRedraw(false);
  list->SetRedraw(false);  // a flag, not a counter: the one "on" below undoes both
  for (int i = 1; i < 32767; ++i) list->AddString(("line " + std::to_string(i)).c_str());
  plat::drainMessages();
  EXPECT_EQ(counter.paints, 0);

  list->SetRedraw(true);
  plat::drainMessages();
  EXPECT_EQ(counter.paints, 1);
  EXPECT_EQ(list->GetCount(), 32767);
  const std::vector<std::string> all = lines(*list);
  EXPECT_EQ(all.front(), "line 0");
  EXPECT_EQ(all.back(), "line 32766");
  EXPECT_EQ(list->SetTopIndex(32700), 0);
  EXPECT_EQ(list->GetTopIndex(), 32700);
}

// Redraw off: lines added at the end are the list's at once, though its view
// learns of them only when redraw comes back on; any other change in between
// brings the view up to date first, so the rows it shows are always the list's.
TEST_F(ListBoxTest, LinesAddedWithRedrawOffCountAtOnceAndReachTheViewInOrder) {
  auto* list = makeWith({"b", "d"}, LBS_NOTIFY | LBS_SORT);
  QAbstractItemModel* model = viewOf(*list)->model();
  auto viewMatches = [&] {
    const std::vector<std::string> all = lines(*list);
    if (model->rowCount() != static_cast<int>(all.size())) return false;
    for (int row = 0; row < model->rowCount(); ++row)
      if (Kind<TListBox>::shown(*list, row) != QString::fromStdString(all[row])) return false;
    return true;
  };

  list->SetRedraw(false);
  EXPECT_EQ(list->AddString("e"), 2);
  EXPECT_EQ(list->AddString("F"), 3);
  EXPECT_EQ(list->GetCount(), 4);
  EXPECT_EQ(list->FindExactString(-1, "f"), 3);
  EXPECT_EQ(list->FindString(0, "E"), 2);
  EXPECT_EQ(model->rowCount(), 2);  // not yet shown

  EXPECT_EQ(list->AddString("c"), 1);  // inside the list: the view is told of all
  EXPECT_TRUE(viewMatches());
  EXPECT_EQ(list->AddString("g"), 5);
  EXPECT_EQ(list->SetSelIndex(5), 5);
  EXPECT_EQ(list->GetSelIndex(), 5);
  EXPECT_EQ(list->AddString("h"), 6);
  EXPECT_EQ(list->DeleteString(0), 6);
  EXPECT_TRUE(viewMatches());
  EXPECT_EQ(list->GetSelIndex(), 4);  // "g" moved up with the delete
  EXPECT_EQ(list->AddString("i"), 6);
  list->SetItemData(6, 42);

  list->SetRedraw(true);
  EXPECT_TRUE(viewMatches());
  EXPECT_EQ(lines(*list), (std::vector<std::string>{"c", "d", "e", "F", "g", "h", "i"}));
  EXPECT_EQ(list->GetItemData(6), 42u);
  EXPECT_TRUE(notes_.empty());  // no selection change from code was notified

  // A list cleared with redraw off fills again unseen, and shows all once on.
  list->SetRedraw(false);
  list->ClearList();
  for (int i = 0; i < 2000; ++i) list->AddString(("line " + std::to_string(10000 + i)).c_str());
  EXPECT_EQ(model->rowCount(), 0);
  EXPECT_EQ(list->GetCount(), 2000);
  list->SetRedraw(true);
  EXPECT_TRUE(viewMatches());
}

// --- combo box --------------------------------------------------------------

using ComboBoxTest = ControlTest<TComboBox>;

QComboBox* comboOf(TComboBox& combo) { return static_cast<QComboBox*>(combo.widget()); }

TEST_F(ComboBoxTest, EditFieldAndItsNotifications) {
  auto* combo = makeWith({"Arial", "Times New Roman"}, CBS_DROPDOWN);
  window_->Show(SW_SHOW);
  QLineEdit* edit = comboOf(*combo)->lineEdit();
  ASSERT_NE(edit, nullptr);
  char buffer[32];

  combo->SetText("Caf\xE9");  // from code, still an edit change
  EXPECT_EQ(edit->text(), QString::fromUtf8("Caf\xC3\xA9"));
  EXPECT_EQ(notes_, std::vector<int>{CBN_EDITCHANGE});
  EXPECT_EQ(combo->GetSelIndex(), -1);
  notes_.clear();

  combo->SetSelIndex(1);  // shows the line, sends nothing
  EXPECT_EQ(combo->GetText(buffer, sizeof buffer), 15);
  EXPECT_STREQ(buffer, "Times New Roman");
  combo->SetSelIndex(-1);  // clears the field too
  EXPECT_EQ(combo->GetTextLen(), 0);
  EXPECT_TRUE(notes_.empty());

  // The user picks a line: a selection change, not an edit.
  combo->SetSelIndex(0);
  QTest::keyClick(comboOf(*combo), Qt::Key_Down);
  EXPECT_EQ(combo->GetSelIndex(), 1);
  EXPECT_EQ(notes_, std::vector<int>{CBN_SELCHANGE});
  notes_.clear();

  // The user types: the bytes come back as Windows-1252.
  edit->clear();
  notes_.clear();
  typeText(edit, QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
  EXPECT_EQ(notes_, (std::vector<int>(3, CBN_EDITCHANGE)));
  combo->GetText(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "\xE9t\xE9");

  combo->ClearList();
  EXPECT_EQ(combo->GetTextLen(), 0);  // emptying the list empties the field
}

TEST_F(ComboBoxTest, TextLimitCountsBytes) {
  auto* combo = make(CBS_DROPDOWN);
  window_->Show(SW_SHOW);
  combo->SetTextLimit(5);
  typeText(comboOf(*combo)->lineEdit(), QString::fromUtf8("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"));
  char buffer[16];
  EXPECT_EQ(combo->GetText(buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "\xE9\xE9\xE9\xE9\xE9");
}

TEST_F(ComboBoxTest, AddingKeepsTheEditText) {
  auto* combo = make(CBS_DROPDOWN);
  combo->SetText("12");
  notes_.clear();
  combo->AddString("10");
  combo->AddString("8");
  EXPECT_EQ(combo->GetSelIndex(), -1);
  char buffer[8];
  combo->GetText(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "12");
  EXPECT_TRUE(notes_.empty());
}

TEST_F(ComboBoxTest, DropDownListShowsTheSelectedLine) {
  auto* combo = makeWith({"TAB", "~"}, CBS_DROPDOWNLIST);
  EXPECT_EQ(comboOf(*combo)->lineEdit(), nullptr);
  EXPECT_EQ(combo->GetTextLen(), 0);
  combo->SetSelIndex(1);
  char buffer[8];
  EXPECT_EQ(combo->GetText(buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "~");
  combo->SetText("TAB");  // no edit field: nothing changes
  EXPECT_EQ(combo->GetSelIndex(), 1);
  EXPECT_TRUE(notes_.empty());

  window_->Show(SW_SHOW);
  QTest::keyClick(comboOf(*combo), Qt::Key_Up);
  EXPECT_EQ(combo->GetSelIndex(), 0);
  EXPECT_EQ(notes_, std::vector<int>{CBN_SELCHANGE});
}

}  // namespace
