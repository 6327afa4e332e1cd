// TControl, the shared line handling of list and combo boxes, TListBox and
// TComboBox on Qt item views.
#include "platform/gui/controls.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/core/collate.h"
#include "platform/gui/font.h"
#include "platform/gui/guiinternal.h"
#include "platform/gui/linemodel.h"

namespace {

QWidget* hostOf(TWindow* parent) { return parent ? parent->widget() : nullptr; }

bool sameLetters(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (plat::lowerCase1252(a[i]) != plat::lowerCase1252(b[i])) return false;
  return true;
}

}  // namespace

// --- TControl ---------------------------------------------------------------

TControl::TControl(QWidget* widget, TWindow* parent, int id, int x, int y, int w, int h,
                   unsigned style)
    : TWindow(widget, parent, id, true), style_(style) {
  widget->setGeometry(x, y, w, h);
}

void TControl::SetNotifyHandler(NotifyHandler handler) { handler_ = std::move(handler); }

void TControl::SendNotify(int notifyCode) {
  plat::NotificationScope scope(widget());
  if (!handler_) {
    if (TWindow* parent = GetParent()) parent->EvCommand(GetId(), notifyCode);
    return;
  }
  // A copy: the handler may replace itself or delete this control.
  NotifyHandler handler = handler_;
  handler(notifyCode);
}

namespace {

// The controls that tell about the focus, by widget. One listener serves
// them all, so that the control losing the focus hears it before the one
// gaining it, as with the old controls.
struct FocusListener {
  TControl* control;
  QPointer<QObject> context;  // gone once the control's widget goes
  int setCode;
  int killCode;
};

std::unordered_map<const QWidget*, FocusListener>& focusListeners() {
  static std::unordered_map<const QWidget*, FocusListener> listeners;
  return listeners;
}

// The listening control that holds the widget, if any.
const FocusListener* listenerOf(const QWidget* w) {
  for (; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
    const auto it = focusListeners().find(w);
    if (it != focusListeners().end() && it->second.context) return &it->second;
  }
  return nullptr;
}

}  // namespace

void TControl::notifyFocus(int setCode, int killCode) {
  static const bool listening = [] {
    QObject::connect(qApp, &QApplication::focusChanged, [](QWidget* before, QWidget* now) {
      const FocusListener* from = listenerOf(before);
      const FocusListener* to = listenerOf(now);
      if (from == to) return;
      // Copies: a handler may delete controls and so change the table.
      const std::optional<FocusListener> gaining = to ? std::optional(*to) : std::nullopt;
      if (from) {
        const FocusListener losing = *from;
        losing.control->SendNotify(losing.killCode);
      }
      if (gaining && gaining->context) gaining->control->SendNotify(gaining->setCode);
    });
    return true;
  }();
  (void)listening;
  const QWidget* self = widget();
  if (!self) return;
  focusListeners()[self] = {this, connectionContext(), setCode, killCode};
  QObject::connect(connectionContext(), &QObject::destroyed, [self] { focusListeners().erase(self); });
}

// --- ListControl ------------------------------------------------------------

namespace plat {

ListControl::ListControl(QWidget* widget, TWindow* parent, int id, int x, int y, int w, int h,
                         unsigned style, bool sorted)
    : TControl(widget, parent, id, x, y, w, h, style),
      model_(std::make_unique<LineModel>()),
      sorted_(sorted) {}

ListControl::~ListControl() { destroyWidget(); }  // before the model the widget shows

int ListControl::GetCount() const { return model_->count(); }

int ListControl::AddString(const char* text) {
  if (!text) text = "";
  // A sorted list puts it after the lines that do not sort behind it.
  const int row = sorted_ ? model_->upperBound(text, compareCollatedNoCase) : model_->count();
  CodeChange change(*this);
  model_->insertLine(row, text);
  return row;
}

int ListControl::InsertString(const char* text, int index) {
  const int n = model_->count();
  if (index == -1) index = n;
  if (index < 0 || index > n) return -1;
  CodeChange change(*this);
  model_->insertLine(index, text ? text : "");
  return index;
}

int ListControl::DeleteString(int index) {
  if (index < 0 || index >= model_->count()) return -1;
  CodeChange change(*this);
  const bool selected = GetSelIndex() == index;
  model_->removeLine(index);
  if (selected) dropSelection();
  return model_->count();
}

void ListControl::ClearList() {
  CodeChange change(*this);
  model_->clearLines();
}

int ListControl::GetString(char* buffer, int index) const {
  if (!buffer || index < 0 || index >= model_->count()) return -1;
  const std::string_view text = model_->line(index).view();
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return static_cast<int>(text.size());
}

int ListControl::GetString(char* buffer, int index, int maxChars) const {
  if (index < 0 || index >= model_->count()) return -1;
  return copyText(model_->line(index).view(), buffer, maxChars);
}

int ListControl::GetStringLen(int index) const {
  if (index < 0 || index >= model_->count()) return -1;
  return static_cast<int>(model_->line(index).length);
}

int ListControl::find(int startAfter, const char* text, bool wholeLine) const {
  const int n = model_->count();
  if (n == 0) return -1;
  if (!text) text = "";
  const std::size_t length = std::strlen(text);
  if (startAfter < 0 || startAfter >= n) startAfter = -1;
  for (int k = 1; k <= n; ++k) {
    const int i = (startAfter + k) % n;
    const std::string_view line = model_->line(i).view();
    if (wholeLine ? line.size() != length : line.size() < length) continue;
    if (sameLetters(line.data(), text, length)) return i;
  }
  return -1;
}

int ListControl::FindString(int startAfter, const char* prefix) const {
  return find(startAfter, prefix, false);
}

int ListControl::FindExactString(int startAfter, const char* text) const {
  return find(startAfter, text, true);
}

int ListControl::SetItemData(int index, std::uint32_t data) {
  if (index < 0 || index >= model_->count()) return -1;
  model_->setLineData(index, data);
  return 0;
}

std::uint32_t ListControl::GetItemData(int index) const {
  if (index < 0 || index >= model_->count()) return static_cast<std::uint32_t>(LB_ERR);
  return model_->line(index).data;
}

}  // namespace plat

// --- TListBox ---------------------------------------------------------------

namespace {

// A list box shows whole lines, as the old ones did: it is made as high as
// it was asked, less what a part of a line would take, so no line is cut by
// its bottom edge or its horizontal scroll bar.
class WholeLinesView : public QListView {
 public:
  explicit WholeLinesView(QWidget* parent) : QListView(parent) {
    // The horizontal bar comes and goes with the lines' width.
    QObject::connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { fitWholeLines(); });
  }

  void fitWholeLines() {
    const int row = sizeHintForRow(0) > 0 ? sizeHintForRow(0) : fontMetrics().height();
    if (asked_ < 0 || row <= 0) return;
    int lines = asked_ - 2 * frameWidth();
    if (horizontalScrollBar()->maximum() > 0) lines -= horizontalScrollBar()->sizeHint().height();
    const int cut = lines > row ? lines % row : 0;
    if (height() == asked_ - cut) return;
    fitting_ = true;
    resize(width(), asked_ - cut);
    fitting_ = false;
  }

 protected:
  // The box's own resizes (resizeEvent also hears its viewport's).
  bool event(QEvent* e) override {
    const bool asked = e->type() == QEvent::Resize && !fitting_;
    if (asked) asked_ = static_cast<QResizeEvent*>(e)->size().height();
    const bool result = QListView::event(e);
    if (asked) fitWholeLines();
    return result;
  }

 private:
  int asked_ = -1;  // the height the code above gave the box
  bool fitting_ = false;
};

QListView* listView(const TWindow& w) { return static_cast<QListView*>(w.widget()); }

}  // namespace

TListBox::TListBox(TWindow* parent, int id, int x, int y, int w, int h, unsigned style)
    : ListControl(new WholeLinesView(hostOf(parent)), parent, id, x, y, w, h, style,
                  (style & LBS_SORT) != 0) {
  QListView* view = listView(*this);
  view->setModel(&model());
  view->setUniformItemSizes(true);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setTextElideMode(Qt::ElideNone);  // long lines are cut at the edge, not shortened
  view->setWordWrap(false);
  view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  updateItemSize();

  QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged,
                   connectionContext(), [this] {
                     if (!changingFromCode() && (GetStyle() & LBS_NOTIFY)) SendNotify(LBN_SELCHANGE);
                   });
  QObject::connect(view, &QAbstractItemView::doubleClicked, connectionContext(), [this] {
    if (GetStyle() & LBS_NOTIFY) SendNotify(LBN_DBLCLK);
  });
  notifyFocus(LBN_SETFOCUS, LBN_KILLFOCUS);
}

TListBox::~TListBox() { destroyWidget(); }

void TListBox::updateItemSize() {
  if (QListView* view = listView(*this)) {
    model().setItemSize(QSize(extent_, QFontMetrics(view->font()).height()));
    static_cast<WholeLinesView*>(view)->fitWholeLines();
  }
}

int TListBox::GetSelIndex() const {
  QListView* view = listView(*this);
  if (!view) return -1;
  const QModelIndexList rows = view->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.front().row();
}

int TListBox::SetSelIndex(int index) {
  QListView* view = listView(*this);
  if (!view || index < -1 || index >= GetCount()) return -1;
  CodeChange change(*this);
  QItemSelectionModel* selection = view->selectionModel();
  if (index == -1) {
    selection->clear();
    return -1;
  }
  model().publish();
  const QModelIndex item = model().index(index);
  selection->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
  view->scrollTo(item);
  return index;
}

void TListBox::LoadStrings(const std::vector<std::string_view>& lines) {
  CodeChange change(*this);
  model().setLines(lines);
}

void TListBox::LoadStrings(std::vector<char> text, const std::vector<std::string_view>& lines) {
  CodeChange change(*this);
  model().setLines(std::move(text), lines);
}

void TListBox::dropSelection() {
  if (QListView* view = listView(*this)) view->selectionModel()->clear();
}

void TListBox::SetHorizontalExtent(int extent) {
  extent_ = std::max(0, extent);
  updateItemSize();
}

int TListBox::GetHorizontalExtent() const { return extent_; }

int TListBox::GetItemHeight() const {
  QListView* view = listView(*this);
  return view ? QFontMetrics(view->font()).height() : 0;
}

int TListBox::GetTopIndex() const {
  QListView* view = listView(*this);
  if (!view) return 0;
  const QModelIndex top = view->indexAt(QPoint(0, 0));
  return top.isValid() ? top.row() : 0;
}

int TListBox::SetTopIndex(int index) {
  QListView* view = listView(*this);
  if (!view || index < 0 || index >= GetCount()) return -1;
  model().publish();
  view->scrollTo(model().index(index), QAbstractItemView::PositionAtTop);
  return 0;
}

void TListBox::SetFont(const TFont& font) {
  TWindow::SetFont(font);
  updateItemSize();
}

void TListBox::SetRedraw(bool redraw) {
  // Qt's update flag has the same meaning and is a flag too; turning it on
  // schedules one repaint of the view, its rows and scroll bars. The lines
  // appended meanwhile reach the view in one insert as it comes back on, laid
  // out before the repaint, so that the scroll bars they bring cost no second one.
  QListView* view = listView(*this);
  const int known = model().rowCount();
  model().holdAppends(!redraw);
  if (!view) return;
  if (redraw && view->isVisible() && model().rowCount() != known) view->doItemsLayout();
  view->setUpdatesEnabled(redraw);
}

// --- TComboBox --------------------------------------------------------------

namespace {
QComboBox* comboOf(const TWindow& w) { return static_cast<QComboBox*>(w.widget()); }
}  // namespace

TComboBox::TComboBox(TWindow* parent, int id, int x, int y, int w, int h, unsigned style)
    : ListControl(new QComboBox(hostOf(parent)), parent, id, x, y, w, h, style,
                  (style & CBS_SORT) != 0) {
  QComboBox* combo = comboOf(*this);
  combo->setEditable((style & 0x3) != CBS_DROPDOWNLIST);  // the low two bits are the kind
  combo->setModel(&model());
  combo->setInsertPolicy(QComboBox::NoInsert);  // Enter adds nothing to the list
  // Sizing from the contents would measure every line.
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  if (combo->lineEdit()) combo->setCompleter(nullptr);  // the old edit field did not complete
  if (auto* popup = qobject_cast<QListView*>(combo->view())) popup->setUniformItemSizes(true);

  const int boxHeight = combo->sizeHint().height();
  combo->setGeometry(x, y, w, boxHeight);
  const int rowHeight = std::max(1, QFontMetrics(combo->font()).height());
  combo->setMaxVisibleItems(std::max(1, (h - boxHeight) / rowHeight));

  QObject::connect(combo, &QComboBox::currentIndexChanged, connectionContext(), [this](int index) {
    const bool changed = index != lastIndex_;
    lastIndex_ = index;
    if (changed && !changingFromCode()) SendNotify(CBN_SELCHANGE);
  });
  if (QLineEdit* edit = combo->lineEdit()) {
    edit->setValidator(plat::codePageValidator(edit));
    QObject::connect(edit, &QLineEdit::textChanged, connectionContext(), [this] {
      // A selection writes its line into the field before the index change is
      // announced; that text is no edit.
      if (changingFromCode() || comboOf(*this)->currentIndex() != lastIndex_) return;
      SendNotify(CBN_EDITCHANGE);
    });
  }

  notifyFocus(CBN_SETFOCUS, CBN_KILLFOCUS);

  // Qt selects the first line put into an empty combo box; the old one did not.
  // (The model outlives a widget that Qt deletes with its parent: hence the checks.)
  QObject::connect(&model(), &QAbstractItemModel::rowsAboutToBeInserted, connectionContext(), [this] {
    indexBeforeInsert_ = GetSelIndex();
    textBeforeChange_ = readText();
  });
  QObject::connect(&model(), &QAbstractItemModel::rowsAboutToBeRemoved, connectionContext(),
                   [this] { textBeforeChange_ = readText(); });
  QObject::connect(&model(), &QAbstractItemModel::rowsInserted, connectionContext(), [this] {
    QComboBox* c = comboOf(*this);
    if (!c || indexBeforeInsert_ != -1 || c->currentIndex() == -1) return;
    CodeChange change(*this);
    c->setCurrentIndex(-1);
    if (c->lineEdit()) c->lineEdit()->setText(plat::toQString(textBeforeChange_));
  });
}

TComboBox::~TComboBox() { destroyWidget(); }

int TComboBox::GetSelIndex() const {
  QComboBox* combo = comboOf(*this);
  return combo ? combo->currentIndex() : -1;
}

int TComboBox::SetSelIndex(int index) {
  QComboBox* combo = comboOf(*this);
  if (!combo) return -1;
  if (index < 0 || index >= GetCount()) index = -1;
  CodeChange change(*this);
  combo->setCurrentIndex(index);
  lastIndex_ = combo->currentIndex();
  return index;
}

void TComboBox::dropSelection() {
  QComboBox* combo = comboOf(*this);
  if (!combo) return;
  combo->setCurrentIndex(-1);
  lastIndex_ = -1;
  // The edit field keeps what it showed.
  if (combo->lineEdit()) combo->lineEdit()->setText(plat::toQString(textBeforeChange_));
}

void TComboBox::SetTextLimit(int maxBytes) {
  // One byte is one character of the code page, and each is one QChar.
  QComboBox* combo = comboOf(*this);
  if (combo && combo->lineEdit()) combo->lineEdit()->setMaxLength(maxBytes > 0 ? maxBytes : 32767);
}

std::string TComboBox::readText() const {
  QComboBox* combo = comboOf(*this);
  if (!combo) return {};
  if (combo->lineEdit()) return plat::fromQString(combo->lineEdit()->text());
  const int index = combo->currentIndex();
  return index >= 0 && index < GetCount() ? std::string(model().line(index).view()) : std::string();
}

void TComboBox::writeText(const std::string& text) {
  QComboBox* combo = comboOf(*this);
  if (combo && combo->lineEdit()) combo->lineEdit()->setText(plat::toQString(text));
}
