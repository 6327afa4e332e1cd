// The menu registry, building a frame's pop-ups, and TMenu.
#include "platform/gui/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include <map>
#include <utility>

#include "platform/gui/frameinternal.h"
#include "platform/gui/guiinternal.h"

namespace plat {

namespace {

// Keeps menu descriptions by id and builds from one the Qt pop-ups and actions whose clicks,
// openings and highlights reach the caller through its callbacks. buildMenu stores each command id
// as a property on its action and collects the actions in TMenu::Impl; itemCommand reads the id
// back, and TMenu's methods search the collected actions by it. Those are held as QPointers, so an
// action that Qt has already deleted reads as null and is skipped.
std::map<int, MenuDescription>& menus() {
  static std::map<int, MenuDescription> registry;
  return registry;
}

// The command id rides on the item; separators and pop-ups carry none.
constexpr const char* kCommandProperty = "reelbookCommand";

// The item under the pointer, whatever its state: Qt highlights (and tells
// of) enabled items only, but a greyed item's hint says what it would do.
class PointerWatch : public QObject {
 public:
  // The menu is the parent, so it deletes the watcher along with itself and menu_ stays valid for
  // as long as the filter runs.
  PointerWatch(QMenu* menu, std::function<void(int)> highlighted)
      : QObject(menu), menu_(menu), highlighted_(std::move(highlighted)) {
    menu->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseMove) {
      QAction* under = menu_->actionAt(static_cast<QMouseEvent*>(e)->position().toPoint());
      // Moves within one item report nothing new. Leaving the items for an empty spot makes under
      // null, which is reported as command 0.
      if (under != last_) {
        last_ = under;
        highlighted_(itemCommand(under));
      }
    } else if (e->type() == QEvent::Hide) {
      // Forgetting the item lets the next opening report it again, even if the pointer comes back
      // to the same one.
      last_ = nullptr;
    }
    // False passes the event on, so the menu still does its own mouse handling.
    return false;
  }

 private:
  QMenu* menu_;
  QAction* last_ = nullptr;
  std::function<void(int)> highlighted_;
};

QMenu* buildPopup(const PopupDescription& popup, QWidget* owner, TMenu::Impl& menu) {
  auto* qmenu = new QMenu(toQString(popup.text), owner);
  for (const MenuItemDescription& item : popup.items) {
    // An id of 0 with a text still makes an item, but its command reads as 0, so choosing it sends
    // nothing and commandItems leaves it out.
    if (item.id == 0 && item.text.empty()) {
      qmenu->addSeparator();
      continue;
    }
    // A tab in the text puts the rest right-aligned as the shortcut text;
    // Qt makes no key of it.
    QAction* action = qmenu->addAction(toQString(item.text));
    action->setProperty(kCommandProperty, item.id);
    menu.items.emplace_back(action);
  }
  menu.popups.emplace_back(qmenu);
  return qmenu;
}

}  // namespace

void registerMenu(int id, MenuDescription description) { menus()[id] = std::move(description); }

// The pointer stays good while other ids are registered, since a map does not move its entries;
// registering the same id again changes the description it points to.
const MenuDescription* findMenu(int id) {
  const auto it = menus().find(id);
  return it == menus().end() ? nullptr : &it->second;
}

// 0 stands for "no command": a null action, a separator, a pop-up's own entry, or an action
// without the property, whose invalid QVariant converts to 0.
int itemCommand(const QAction* action) {
  if (!action || action->isSeparator() || action->menu()) return 0;
  return action->property(kCommandProperty).toInt();
}

std::vector<QAction*> commandItems(QMenu* popup) {
  std::vector<QAction*> items;
  if (!popup) return items;
  for (QAction* action : popup->actions())
    if (itemCommand(action)) items.push_back(action);
  return items;
}

std::unique_ptr<TMenu> buildMenu(int id, const MenuDescription& description, QMenuBar* bar,
                                 QMenuBar* corner, QObject* context,
                                 const MenuCallbacks& callbacks) {
  auto impl = std::make_unique<TMenu::Impl>();
  impl->resourceId = id;
  impl->bar = bar;
  impl->corner = corner;
  std::vector<const PopupDescription*> order;
  // Two passes move the right-hand entries to the end and otherwise keep the order: File, Help
  // (atRight), Edit becomes File, Edit, Help.
  for (const PopupDescription& popup : description)
    if (!popup.atRight) order.push_back(&popup);
  for (const PopupDescription& popup : description)
    if (popup.atRight) order.push_back(&popup);
  for (const PopupDescription* popup : order) {
    QMenuBar* into = popup->atRight && corner ? corner : bar;
    if (popup->command) {
      QAction* action = into->addAction(toQString(popup->text));
      action->setProperty(kCommandProperty, popup->command);
      impl->items.emplace_back(action);
      impl->barItems.emplace_back(action);
      const int command = popup->command;
      QObject::connect(action, &QAction::triggered, context,
                       [callbacks, command] { callbacks.command(command); });
      continue;
    }
    QMenu* qmenu = buildPopup(*popup, into, *impl);
    into->addMenu(qmenu);
    // The id is read when the item is chosen, so an id changed later by ModifyMenu is the one
    // sent.
    QObject::connect(qmenu, &QMenu::triggered, context, [callbacks](QAction* action) {
      if (const int command = itemCommand(action)) callbacks.command(command);
    });
    QObject::connect(qmenu, &QMenu::aboutToShow, context,
                     [callbacks, qmenu] { callbacks.opening(qmenu); });
    // This signal also follows the keyboard; PointerWatch below adds the greyed items under the
    // mouse.
    QObject::connect(qmenu, &QMenu::hovered, context,
                     [callbacks](QAction* action) { callbacks.highlighted(itemCommand(action)); });
    // The connections end by themselves when context is destroyed, but the watcher calls a plain
    // function, so it has to check for that itself.
    QPointer<QObject> alive(context);
    new PointerWatch(qmenu, [callbacks, alive](int id) {
      if (alive) callbacks.highlighted(id);
    });
    QObject::connect(qmenu, &QMenu::aboutToHide, context, [callbacks] { callbacks.closing(); });
  }
  if (corner) corner->setVisible(!corner->actions().isEmpty());
  return std::make_unique<TMenu>(std::move(impl));
}

}  // namespace plat

TMenu::TMenu(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TMenu::~TMenu() {
  // The pop-ups leave their bars now; one that is still delivering its
  // choice (a command that changes the menu) is deleted after the handler.
  for (const QPointer<QMenu>& popup : impl_->popups) {
    if (!popup) continue;
    // Removing an action from a bar that does not hold it does nothing, so both bars are tried
    // without recording which one took the pop-up.
    if (impl_->bar) impl_->bar->removeAction(popup->menuAction());
    if (impl_->corner) impl_->corner->removeAction(popup->menuAction());
    if (plat::deliveringNotification())
      plat::deleteAfterHandlers(popup);
    else
      delete popup.data();
  }
  // Items placed straight on a bar are children of that bar, so taking them off does not delete
  // them; that is done here.
  for (const QPointer<QAction>& action : impl_->barItems) {
    if (!action) continue;
    if (impl_->bar) impl_->bar->removeAction(action);
    if (impl_->corner) impl_->corner->removeAction(action);
    if (plat::deliveringNotification())
      plat::deleteAfterHandlers(action);
    else
      delete action.data();
  }
  if (impl_->corner) impl_->corner->setVisible(false);
}

int TMenu::GetResourceId() const { return impl_->resourceId; }

namespace {

// Calls fn on each item with the id and returns how many there were. An item is tested once,
// before its call, so fn may change the id, as ModifyMenu does.
template <class Fn>
int forItems(const TMenu::Impl& impl, int id, Fn fn) {
  int found = 0;
  for (const QPointer<QAction>& action : impl.items)
    if (action && plat::itemCommand(action) == id) {
      fn(action.data());
      ++found;
    }
  return found;
}

QAction* firstItem(const TMenu::Impl& impl, int id) {
  for (const QPointer<QAction>& action : impl.items)
    if (action && plat::itemCommand(action) == id) return action;
  return nullptr;
}

}  // namespace

// 0 is refused because itemCommand also gives 0 for items without a command, which would otherwise
// match.
bool TMenu::HasItem(int id) const { return id != 0 && firstItem(*impl_, id); }

bool TMenu::ModifyMenu(int item, unsigned flags, int newId, const char* text) {
  // A newId of 0 would leave an item that no later call could find.
  if ((flags & MF_BYPOSITION) || item == 0 || newId == 0) return false;
  return forItems(*impl_, item, [&](QAction* action) {
           action->setProperty(plat::kCommandProperty, newId);
           if (text) action->setText(plat::toQString(text));
           // The flags give the whole new state, not a change to it: MF_CHECKED alone also enables
           // the item, and 0 enables and unchecks it.
           action->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
           action->setCheckable(flags & MF_CHECKED);
           action->setChecked(flags & MF_CHECKED);
         }) > 0;
}

bool TMenu::SetMenuItemText(int id, const char* text) {
  return id != 0 && forItems(*impl_, id, [&](QAction* action) {
           action->setText(plat::toQString(text ? text : ""));
         }) > 0;
}

int TMenu::GetMenuString(int id, char* buffer, int maxChars) const {
  QAction* action = id ? firstItem(*impl_, id) : nullptr;
  if (!action) return plat::copyText("", buffer, maxChars);
  return plat::copyText(plat::fromQString(action->text()), buffer, maxChars);
}

int TMenu::EnableMenuItem(int id, unsigned flags) {
  QAction* first = id ? firstItem(*impl_, id) : nullptr;
  if (!first) return -1;
  // The first item with the id speaks for all of them. An item disabled through MF_DISABLED is
  // reported as MF_GRAYED too, as Qt keeps only one disabled state.
  const int before = first->isEnabled() ? int(MF_ENABLED) : int(MF_GRAYED);
  forItems(*impl_, id,
           [&](QAction* action) { action->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED))); });
  return before;
}

int TMenu::CheckMenuItem(int id, unsigned flags) {
  QAction* first = id ? firstItem(*impl_, id) : nullptr;
  if (!first) return -1;
  const int before = first->isChecked() ? int(MF_CHECKED) : int(MF_UNCHECKED);
  forItems(*impl_, id, [&](QAction* action) {
    // Only a checkable action can be checked, so this comes first. Unchecking leaves the item
    // checkable.
    action->setCheckable(true);
    action->setChecked(flags & MF_CHECKED);
  });
  return before;
}

unsigned TMenu::GetMenuState(int id, unsigned flags) const {
  QAction* action = (flags & MF_BYPOSITION) || !id ? nullptr : firstItem(*impl_, id);
  if (!action) return MENU_ITEM_NOT_FOUND;
  // A greyed, checked item gives 0x0001 | 0x0008 = 0x0009; an enabled, unchecked one gives 0.
  return (action->isEnabled() ? MF_ENABLED : MF_GRAYED) |
         (action->isChecked() ? MF_CHECKED : MF_UNCHECKED);
}
