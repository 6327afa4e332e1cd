// TEdit on QLineEdit (single line) and QPlainTextEdit (multi-line).
#include "platform/gui/edit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QValidator>
#include <algorithm>

#include "platform/gui/guiinternal.h"

namespace plat {

namespace {

// TEdit gives two Qt widgets one byte-based interface, choosing between them by ES_MULTILINE and
// telling them apart later by qobject_cast. A single-line edit leaves its limit to QLineEdit and
// its character set to the validator below, which rewrites input instead of refusing it. A
// multi-line edit holds "\n" breaks, so text and offsets are converted on the way in and out, and
// textChanged enforces the limit by putting back accepted_. Both share settingFromCode_, which
// silences the widget's change signals while code sets the text.
class CodePageValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override {
    // The round trip through Windows-1252 turns what the code page lacks into '?', so any
    // difference means something was replaced.
    const QString kept = toQString(fromQString(input));
    if (kept != input) {
      // Only a character outside the BMP shortens the text ('?' for a pair).
      pos = std::min(pos, static_cast<int>(kept.size()));
      input = kept;
    }
    return Acceptable;
  }
};

}  // namespace

QValidator* codePageValidator(QObject* parent) { return new CodePageValidator(parent); }

}  // namespace plat

namespace {

constexpr int kMaxLimit = 32767;

// A free function, since it runs for the base class's constructor argument, before any TEdit
// member exists.
QWidget* makeWidget(TWindow* parent, unsigned style) {
  QWidget* host = parent ? parent->widget() : nullptr;
  if (style & ES_MULTILINE) {
    auto* edit = new QPlainTextEdit(host);
    edit->setReadOnly(style & ES_READONLY);
    return edit;
  }
  auto* edit = new QLineEdit(host);
  edit->setReadOnly(style & ES_READONLY);
  return edit;
}

// A multi-line text as the code above sees it: "\r\n" between the lines.
std::string withCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// What the widget holds: "\n" between the lines; a lone "\r" breaks a line too.
std::string withLf(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      // The pair counts as one break, so "a\r\r\nb" becomes "a\n\nb".
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The longest head of a widget text (with "\n") whose "\r\n" form fits limit bytes.
std::string cutToLimit(const std::string& lfText, int limit) {
  std::size_t bytes = 0;
  std::size_t n = 0;
  for (; n < lfText.size(); ++n) {
    // A break counts whole or not at all, so the cut never splits a pair: "ab\ncd" with limit 4
    // keeps "ab\n", and with limit 3 just "ab".
    const std::size_t size = lfText[n] == '\n' ? 2 : 1;
    if (bytes + size > static_cast<std::size_t>(limit)) break;
    bytes += size;
  }
  return lfText.substr(0, n);
}

// Offsets in a multi-line edit: the widget counts a line break as one
// character, the code above as two bytes.
int byteOffset(const QString& text, int position) {
  position = std::clamp(position, 0, static_cast<int>(text.size()));
  // In "ab\ncd" the position 3, before 'c', has one break ahead of it and becomes offset 4.
  return position + static_cast<int>(text.left(position).count(QLatin1Char('\n')));
}

// The inverse of byteOffset. In "ab\ncd" offset 4 gives position 3; offset 3, inside the pair,
// falls back to 2, before the break. An offset past the end gives the text's length.
int widgetPosition(const QString& text, int offset) {
  int bytes = 0;
  int i = 0;
  for (; i < text.size(); ++i) {
    const int size = text[i] == QLatin1Char('\n') ? 2 : 1;
    if (bytes + size > offset) break;
    bytes += size;
  }
  return i;
}

}  // namespace

TEdit::TEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, int textLimit,
             unsigned style)
    : TControl(makeWidget(parent, style), parent, id, x, y, w, h, style) {
  // This must come before the first text: limit_ starts at 0, and writeText would cut everything
  // away.
  SetTextLimit(textLimit);
  if (auto* line = qobject_cast<QLineEdit*>(widget())) {
    line->setValidator(plat::codePageValidator(line));
    QObject::connect(line, &QLineEdit::textChanged, connectionContext(), [this] {
      if (!settingFromCode_) SendNotify(EN_CHANGE);
    });
  } else if (auto* area = qobject_cast<QPlainTextEdit*>(widget())) {
    QObject::connect(area, &QPlainTextEdit::textChanged, connectionContext(),
                     [this] { textChanged(); });
  }
  notifyFocus(EN_SETFOCUS, EN_KILLFOCUS);
  if (text && *text) {
    // The first text is no change anybody listens for yet.
    settingFromCode_ = true;
    TEdit::writeText(text);
    settingFromCode_ = false;
  }
}

TEdit::~TEdit() { destroyWidget(); }

void TEdit::textChanged() {
  auto* area = qobject_cast<QPlainTextEdit*>(widget());
  if (!area) return;
  const std::string now = plat::fromQString(area->toPlainText());
  // Measured with two bytes for each break, as cutToLimit counts, so a text that writeText has cut
  // always passes.
  if (static_cast<int>(withCrLf(now).size()) > limit_) {
    // Typed or pasted past the limit: the edit keeps what it had.
    const bool wasFromCode = settingFromCode_;
    // setPlainText below emits textChanged again; the flag keeps that nested call from sending
    // EN_CHANGE.
    settingFromCode_ = true;
    // Read before setPlainText, which moves the caret to the start.
    const int caret = area->textCursor().position();
    area->setPlainText(plat::toQString(accepted_));
    QTextCursor cursor = area->textCursor();
    // The restored text can be shorter than the refused one, and the caret must not lie beyond its
    // end.
    cursor.setPosition(std::min(caret, static_cast<int>(area->toPlainText().size())));
    area->setTextCursor(cursor);
    settingFromCode_ = wasFromCode;
    return;
  }
  // Recorded for changes from code too, so the next refused input returns to the latest text that
  // fitted.
  accepted_ = now;
  if (!settingFromCode_) SendNotify(EN_CHANGE);
}

void TEdit::SetTextLimit(int maxBytes) {
  // Zero, negative values and those from 32767 up all give 32767, so limit_ is positive from here
  // on.
  limit_ = maxBytes > 0 && maxBytes < kMaxLimit ? maxBytes : kMaxLimit;
  if (auto* line = qobject_cast<QLineEdit*>(widget())) line->setMaxLength(limit_);
}

std::string TEdit::readText() const {
  if (auto* line = qobject_cast<QLineEdit*>(widget())) return plat::fromQString(line->text());
  if (auto* area = qobject_cast<QPlainTextEdit*>(widget()))
    return withCrLf(plat::fromQString(area->toPlainText()));
  return {};
}

void TEdit::writeText(const std::string& text) {
  QWidget* w = widget();
  if (!w) return;
  // The old value is restored rather than false, because the constructor calls with the flag
  // already set and wants no EN_CHANGE.
  const bool wasFromCode = settingFromCode_;
  settingFromCode_ = true;
  if (auto* line = qobject_cast<QLineEdit*>(w)) {
    line->setText(plat::toQString(text.substr(0, static_cast<std::size_t>(limit_))));
  } else if (auto* area = qobject_cast<QPlainTextEdit*>(w)) {
    const std::string cut = cutToLimit(withLf(text), limit_);
    // The cut text is stored with "\n" breaks, the form textChanged puts back into the widget.
    accepted_ = cut;
    area->setPlainText(plat::toQString(cut));
  }
  settingFromCode_ = wasFromCode;
  // Sent here rather than from the widget's signals, which may come not at all when the text stays
  // the same.
  if (!settingFromCode_) SendNotify(EN_CHANGE);
}

void TEdit::SetSelection(int start, int end) {
  if (auto* line = qobject_cast<QLineEdit*>(widget())) {
    // A single-line edit has no breaks to convert, so character positions serve as byte offsets.
    const int length = static_cast<int>(line->text().size());
    start = std::clamp(start, 0, length);
    end = end < 0 ? length : std::clamp(end, 0, length);
    if (start == end)
      line->setCursorPosition(start);
    else
      line->setSelection(start, end - start);
  } else if (auto* area = qobject_cast<QPlainTextEdit*>(widget())) {
    const QString text = area->toPlainText();
    const int from = widgetPosition(text, std::max(0, start));
    const int to = end < 0 ? static_cast<int>(text.size()) : widgetPosition(text, end);
    QTextCursor cursor = area->textCursor();
    // The first call sets the anchor and the second moves just the caret, so the caret ends up at
    // the end offset; equal positions leave no selection.
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    area->setTextCursor(cursor);
  }
}

void TEdit::GetSelection(int& start, int& end) const {
  start = end = 0;
  if (auto* line = qobject_cast<QLineEdit*>(widget())) {
    if (line->hasSelectedText()) {
      start = line->selectionStart();
      end = line->selectionEnd();
    } else {
      start = end = line->cursorPosition();
    }
  } else if (auto* area = qobject_cast<QPlainTextEdit*>(widget())) {
    const QString text = area->toPlainText();
    const QTextCursor cursor = area->textCursor();
    // Without a selection both ends are the caret's position, so this needs no separate case as
    // the single-line edit does.
    start = byteOffset(text, cursor.selectionStart());
    end = byteOffset(text, cursor.selectionEnd());
  }
}
