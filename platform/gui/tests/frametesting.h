// What the frame, menu, accelerator and bar tests share: finding a frame's
// pop-ups and items, and what the status bar shows.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <string>

#include "platform/gui/frame.h"
#include "platform/gui/gadgets.h"

namespace frametesting {

// The frame's menu bar (the one the layout holds, not the corner bar).
inline QMenuBar* menuBarOf(TFrameWindow& frame) {
  for (QMenuBar* bar : frame.widget()->findChildren<QMenuBar*>(Qt::FindDirectChildrenOnly))
    return bar;
  return nullptr;
}

// The pop-ups' titles as the bar (or the corner bar) shows them, in order.
inline QStringList titles(QMenuBar* bar) {
  QStringList shown;
  if (!bar) return shown;
  for (QAction* a : bar->actions())
    if (a->menu()) shown << a->text();
  return shown;
}

inline QMenuBar* cornerOf(TFrameWindow& frame) {
  QMenuBar* bar = menuBarOf(frame);
  return bar ? qobject_cast<QMenuBar*>(bar->cornerWidget(Qt::TopRightCorner)) : nullptr;
}

// The pop-up with the title, in the bar or its corner.
inline QMenu* popup(TFrameWindow& frame, const char* title) {
  for (QMenuBar* bar : {menuBarOf(frame), cornerOf(frame)}) {
    if (!bar) continue;
    for (QAction* a : bar->actions())
      if (a->menu() && a->text() == QString::fromUtf8(title)) return a->menu();
  }
  return nullptr;
}

// The pop-up's item with the text (up to its tab).
inline QAction* item(QMenu* menu, const char* text) {
  if (!menu) return nullptr;
  for (QAction* a : menu->actions())
    if (a->text().section('\t', 0, 0) == QString::fromUtf8(text)) return a;
  return nullptr;
}

// What the message area shows (a hint or the message), as UTF-8.
inline std::string shownMessage(TStatusBar& bar) {
  const QList<QLabel*> labels = bar.widget()->findChildren<QLabel*>();
  return labels.isEmpty() ? std::string("<no area>") : labels.front()->text().toStdString();
}

}  // namespace frametesting
