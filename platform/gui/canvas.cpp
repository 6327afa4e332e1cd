// plat::Canvas: the kept drawing calls and the widget that paints them.
#include "platform/gui/canvas.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <cstdlib>

#include "platform/gui/guiinternal.h"
#include "platform/gui/window.h"

namespace plat {

namespace {

QColor colourOf(Rgb c) { return QColor(c.red, c.green, c.blue); }

// Pixels from a to b, b itself left out (Bresenham).
void drawLine(QPainter& painter, TPoint a, TPoint b, const QColor& colour) {
  if (a.y == b.y && a.x != b.x) {
    const int from = a.x < b.x ? a.x : b.x + 1;
    painter.fillRect(QRect(from, a.y, std::abs(b.x - a.x), 1), colour);
    return;
  }
  if (a.x == b.x && a.y != b.y) {
    const int from = a.y < b.y ? a.y : b.y + 1;
    painter.fillRect(QRect(a.x, from, 1, std::abs(b.y - a.y)), colour);
    return;
  }
  const int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
  const int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
  int error = dx + dy;
  TPoint p = a;
  while (!(p.x == b.x && p.y == b.y)) {
    painter.fillRect(QRect(p.x, p.y, 1, 1), colour);
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      p.x += sx;
    }
    if (twice <= dx) {
      error += dx;
      p.y += sy;
    }
  }
}

class CanvasWidget : public QWidget {
 public:
  CanvasWidget(QWidget* parent, const std::vector<CanvasCall>* calls)
      : QWidget(parent), calls_(calls) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    parent->installEventFilter(this);
    setGeometry(parent->rect());
    lower();
  }

  const std::vector<CanvasCall>* calls_;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == parentWidget() && e->type() == QEvent::Resize)
      setGeometry(parentWidget()->rect());
    return false;
  }

  void paintEvent(QPaintEvent*) override {
    if (!calls_) return;
    QPainter painter(this);
    for (const CanvasCall& call : *calls_) {
      switch (call.kind) {
        case CanvasCall::Kind::Rectangle: {
          const TPoint lt = call.points[0], rb = call.points[1];
          if (rb.x <= lt.x || rb.y <= lt.y) break;
          const int w = rb.x - lt.x, h = rb.y - lt.y;
          painter.fillRect(QRect(lt.x, lt.y, w, h), colourOf(call.brush));
          const QColor pen = colourOf(call.pen);
          painter.fillRect(QRect(lt.x, lt.y, w, 1), pen);
          painter.fillRect(QRect(lt.x, rb.y - 1, w, 1), pen);
          painter.fillRect(QRect(lt.x, lt.y, 1, h), pen);
          painter.fillRect(QRect(rb.x - 1, lt.y, 1, h), pen);
          break;
        }
        case CanvasCall::Kind::Polyline:
          for (std::size_t i = 1; i < call.points.size(); ++i)
            drawLine(painter, call.points[i - 1], call.points[i], colourOf(call.pen));
          break;
        case CanvasCall::Kind::CenteredText: {
          const QString text = toQString(call.text);
          const QFontMetrics metrics(font());
          painter.setPen(colourOf(call.pen));
          painter.drawText(call.points[0].x - metrics.horizontalAdvance(text) / 2,
                           call.points[0].y + metrics.ascent(), text);
          break;
        }
      }
    }
  }
};

}  // namespace

struct Canvas::Impl {
  std::vector<CanvasCall> calls;
  QPointer<CanvasWidget> widget;

  void changed() {
    if (widget) widget->update();
  }
};

Canvas::Canvas(TWindow& window) : impl_(std::make_unique<Impl>()) {
  if (QWidget* host = window.widget()) {
    impl_->widget = new CanvasWidget(host, &impl_->calls);
    impl_->widget->show();
  }
}

Canvas::~Canvas() {
  if (CanvasWidget* w = impl_->widget) {
    w->calls_ = nullptr;  // the list goes with this object
    if (deliveringNotification())
      deleteAfterHandlers(w);
    else
      delete w;
  }
}

void Canvas::Clear() {
  impl_->calls.clear();
  impl_->changed();
}

void Canvas::Rectangle(const TRect& rect, Rgb pen, Rgb brush) {
  impl_->calls.push_back({CanvasCall::Kind::Rectangle,
                          {{rect.left, rect.top}, {rect.right, rect.bottom}},
                          pen,
                          brush,
                          {}});
  impl_->changed();
}

void Canvas::Line(TPoint from, TPoint to, Rgb pen) { Polyline({from, to}, pen); }

void Canvas::Polyline(const std::vector<TPoint>& points, Rgb pen) {
  if (points.size() < 2) return;
  impl_->calls.push_back({CanvasCall::Kind::Polyline, points, pen, {}, {}});
  impl_->changed();
}

void Canvas::CenteredText(int x, int y, const std::string& text, Rgb colour) {
  impl_->calls.push_back({CanvasCall::Kind::CenteredText, {{x, y}}, colour, {}, text});
  impl_->changed();
}

const std::vector<CanvasCall>& Canvas::Calls() const { return impl_->calls; }

QWidget* Canvas::widget() const { return impl_->widget; }

}  // namespace plat
