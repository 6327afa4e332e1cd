// What the frame, menu, accelerator and gadget sources share; the code above
// never includes this.
#pragma once

#include <QPointer>

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/accel.h"
#include "platform/gui/menu.h"

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;

struct TMenu::Impl {
  int resourceId = 0;
  QPointer<QMenuBar> bar;     // the pop-ups' bar
  QPointer<QMenuBar> corner;  // the right-justified pop-ups, when the bar is drawn in the window
  std::vector<QPointer<QMenu>> popups;
  std::vector<QPointer<QAction>> items;  // the command items of every pop-up, and the bar's own
  std::vector<QPointer<QAction>> barItems;  // the items standing on the bars themselves
};

namespace plat {

// What a frame's menu calls back.
struct MenuCallbacks {
  std::function<void(int id)> command;     // an item was chosen
  std::function<void(QMenu*)> opening;     // a pop-up is about to show
  std::function<void(int id)> highlighted;  // an item is highlighted (0: a separator)
  std::function<void()> closing;           // a pop-up has closed
};

// Builds the pop-ups of a description into the bar (and the right-justified
// ones into the corner bar, when there is one). The connections end with
// the context.
std::unique_ptr<TMenu> buildMenu(int id, const MenuDescription& description, QMenuBar* bar,
                                 QMenuBar* corner, QObject* context, const MenuCallbacks& callbacks);

// The command items of one pop-up.
std::vector<QAction*> commandItems(QMenu* popup);
// The command id of an item (0 for a separator or a pop-up).
int itemCommand(const QAction* action);

// The command of the first entry of the table that the key press matches, or 0.
int acceleratorCommand(const std::vector<Accelerator>& table, const QKeyEvent& key);

// The keyboard, as far as the application can tell from the keys it receives.
struct KeyboardModes {
  bool capsLock = false;
  bool numLock = false;
  bool overtype = false;
};
const KeyboardModes& keyboardModes();

// Key presses the application receives: every one updates the modes and
// tells the listeners; then the translator of the window it goes to (a
// frame's accelerators) may take it.
using KeyTranslator = std::function<bool(QWidget* receiver, const QKeyEvent& key)>;
void setKeyTranslator(const QWidget* window, KeyTranslator translator);  // empty: removes it
// Returns a handle for removeModeListener.
int addModeListener(std::function<void()> listener);
void removeModeListener(int handle);

}  // namespace plat
