// Frames: TFrameWindow, a top-level window with a menu, accelerators and a
// client window that fills it, and TDecoratedFrame, which adds decorations
// at its top and bottom (the control bar and the status bar,
// platform/gui/gadgets.h) with the client between them.
//
// What a frame promises:
// - Ownership: a frame made with a parent is owned by it (window.h, Show):
//   it stays above its owner, goes while the owner is minimised and comes
//   back with it.
// - Life: made hidden; Create runs SetupWindow once (the frame's own set-up
//   hook), and the frame shows when Show is called. The client window
//   (made with or without a parent) becomes the frame's child; the frame
//   deletes it, its decorations and its menu with itself.
// - Commands: menu items, accelerators and control-bar buttons reach
//   EvCommand; a command the frame's response table has no handler for goes
//   to the client's table. Enablers are asked the same way (EvCommandEnable:
//   the frame's table, then the client's); a command neither table knows is
//   disabled.
// - Menu: AssignMenu builds the registered menu of a resource id
//   (platform/gui/menu.h) and can swap it at any time, also from a handler
//   of its own items. As each pop-up opens, every item's enabler runs
//   (enabled, text, check).
// - Accelerators: LoadAccelerators makes a registered table the frame's for
//   as long as it lives, whatever menu it shows; the rule of what a key does
//   is in platform/gui/accel.h.
// - Hints (a decorated frame with menu-selection tracking): the string
//   resource of the highlighted menu item (plat::findString) stands in the
//   status bar's message area, blank for an item without one; when the menu
//   closes the area shows its message again.
// - Dropped files: once DragAcceptFiles(true), files dropped anywhere on the
//   frame (its client, its bars) reach EvDropFiles as their full local paths
//   in the file system's own bytes (not converted to the code page, so any
//   name can be opened), in the
//   order dropped; a drop that carries no local file is refused. The hook
//   runs from the message loop just after the drop has finished, as the old
//   drop message came after the drag, so the program the files came from is
//   not kept waiting while the hook works.
// - Placement: MoveWindow and GetWindowRect take and give the outer edges
//   in screen coordinates, frame included, so what GetWindowRect gave,
//   handed back to MoveWindow, puts the window where it was (no creep by the
//   border). A frame placed before it was ever shown keeps the rectangle and
//   applies it once the window manager's border is known. The maximised and
//   minimised states: IsZoomed, IsIconic, Show (window.h).
// - System commands and restoring from the icon: EvSysCommand and
//   EvQueryOpen (window.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/cmdenable.h"
#include "platform/gui/menu.h"
#include "platform/gui/window.h"

class QMenu;
class TStatusBar;
namespace plat {
class FrameWidget;
}

class TFrameWindow : public TWindow {
 public:
  // A top-level window (owned by the parent's window when there is one)
  // with the title (Windows-1252) and the client, which may be null.
  TFrameWindow(TWindow* parent, const char* title, TWindow* clientWnd = nullptr);
  ~TFrameWindow() override;

  // Runs SetupWindow the first time; true. The frame stays hidden until shown.
  virtual bool Create();
  // The set-up hook; the base brings the buttons of the bars up to date.
  virtual void SetupWindow();
  const char* GetClassName() const override;

  TWindow* GetClientWindow() const;

  // Shows the registered menu of the id in place of the current one; false,
  // keeping the current menu, when none is registered.
  bool AssignMenu(int resourceId);
  // The current menu, or null. Good until the next AssignMenu.
  TMenu* GetMenu() const;

  // Makes the registered table of the id the frame's accelerators; false,
  // keeping the current ones, when none is registered.
  bool LoadAccelerators(int resourceId);

  // The icon the desktop shows for the window: a registered icon's name
  // (plat::registerIcon); an unknown name changes nothing.
  void SetWindowIcon(const char* iconName);

  void DragAcceptFiles(bool accept);
  // Files dropped on the frame; the base does nothing.
  virtual void EvDropFiles(const std::vector<std::string>& paths);

  // Outer edges in screen coordinates (see Placement above). They hide
  // TWindow's: called through a TWindow, a frame not shown yet is placed
  // without the first show's care.
  void MoveWindow(int x, int y, int width, int height, bool repaint = false);
  TRect GetWindowRect() const;

  void EvCommandEnable(TCommandEnabler& ce) override;

  // Closes the frame the way the user's Close does: CanClose decides, and
  // when the frame may go the close handler runs (the application's main
  // window ends the message loop that way); without a handler it hides.
  // Safe from a handler of the frame's own commands.
  void CloseWindow();
  void SetCloseHandler(std::function<void()> handler);

  // The hint shown for a highlighted menu item or a button under the
  // pointer (null: the hint ends); the base shows none.
  virtual void SetHintText(const char* text);

 protected:
  void DefaultCommand(int id) override;
  void EvClose() override;
  // After a command that a menu item, an accelerator or a button sent, and
  // after set-up: the bars' buttons follow their enablers. The base does
  // nothing.
  virtual void CommandsChanged();
  // Whether the highlighted menu item's hint is shown.
  void TrackMenuSelection(bool track);
  // Makes the window the frame's child and puts it above or below the client.
  void insertDecoration(TWindow& decoration, bool atTop);

 private:
  friend class plat::FrameWidget;
  void sendCommand(int id);
  bool translateKey(int command);
  void menuOpening(QMenu* popup);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class TDecoratedFrame : public TFrameWindow {
 public:
  enum TLocation { Top, Bottom };

  TDecoratedFrame(TWindow* parent, const char* title, TWindow* clientWnd,
                  bool trackMenuSelection = false);
  ~TDecoratedFrame() override;

  // Puts a decoration (made with the frame as parent, or adopted as its
  // child) at the top or the bottom; at either end the decorations stand
  // from top to bottom in the order inserted.
  void Insert(TWindow& decoration, TLocation location = Top);

  // The first status bar inserted, or null: where hints go.
  TStatusBar* GetStatusBar() const;

  void SetupWindow() override;
  void SetHintText(const char* text) override;
  const char* GetClassName() const override;

 protected:
  void CommandsChanged() override;

 private:
  std::vector<TWindow*> liveDecorations() const;
  std::vector<TWindow*> decorations_;
};
