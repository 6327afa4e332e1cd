// TWindow: the base of every window and control.
//
// A TWindow object owns its widget: the widget goes when the object goes. A
// window made with a parent belongs to that parent, which deletes it in its
// own destructor (so children are made with new, as the old framework had
// them). Texts are Windows-1252 bytes; they are converted only where they meet
// the widget, and every length here is a length in bytes.
//
// What a window promises beyond that:
// - Enabling: a control (button, edit, list ...) disabled is greyed and takes
//   no input. Any other window disabled takes no mouse or keyboard input in
//   itself and its child areas and controls, but the windows it owns (dialogs
//   made with it as parent) go on working, and its controls keep their own
//   state. So a progress dialog's Cancel answers while its frame is disabled.
// - Commands: a control's notifications go to its parent's response table
//   (OnCommand, OnNotify) unless the control has a handler of its own; see
//   EvCommand for the order.
// - Command enabling: EvCommandEnable asks the response table whether a
//   command is enabled (menus as they open, control-bar buttons, accelerators
//   of a frame: platform/gui/frame.h).
// - System commands: when the user minimises, maximises, restores or closes a
//   top-level window (its title bar, the window manager), EvSysCommand runs
//   first and can refuse; the same changes made from code (Show) do not ask.
//   A handler that refuses but changes the window's state itself (Show) keeps
//   the state it set. When the user brings a minimised window back and
//   EvSysCommand let it, EvQueryOpen runs; false keeps the window minimised.
// - Owned windows: a top-level window made with a parent (a dialog, a
//   frame) is owned by the parent's window. The window manager keeps it
//   above its owner; while the owner is minimised the windows it owns (and
//   theirs) are hidden, and they come back with it. Show(SW_MINIMIZE)
//   minimises an owned window on its own (its owner stays), SW_RESTORE
//   brings it back above its owner.
// - A window that takes no input (disabled, or blocked by a modal window)
//   does not come forward when the user clicks it: the window manager may
//   raise it, but the window that blocks it (the modal one, or the one
//   active before) is brought back above it at once.
// - Timers fire only while the message loop or a pump runs (platform/gui/pump.h).
// - A window destroyed while one of its own handlers runs (a command, a
//   notification, a timer) disappears at once, but its widget is deleted only
//   after that handler has returned.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/geometry.h"

class QObject;
class QWidget;
class TCommandEnabler;
class TFont;
namespace plat {
class WindowHooks;
}

// Size types of EvSize.
inline constexpr unsigned SIZE_RESTORED = 0;
inline constexpr unsigned SIZE_MINIMIZED = 1;
inline constexpr unsigned SIZE_MAXIMIZED = 2;

// Show commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;

// System commands, as EvSysCommand gets them.
inline constexpr unsigned SC_MINIMIZE = 0xF020;
inline constexpr unsigned SC_MAXIMIZE = 0xF030;
inline constexpr unsigned SC_CLOSE = 0xF060;
inline constexpr unsigned SC_RESTORE = 0xF120;

// GetSystemMetrics: the primary screen's size in pixels, and the height of a
// row of minimised windows' icons (the old default, 75 pixels at 96 dots per
// inch, scaled to the screen's resolution).
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
// The height of a window's title bar.
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CYICONSPACING = 39;
// The rectangle around every screen of the desktop (its left, top, width, height).
inline constexpr int SM_XVIRTUALSCREEN = 76;
inline constexpr int SM_YVIRTUALSCREEN = 77;
inline constexpr int SM_CXVIRTUALSCREEN = 78;
inline constexpr int SM_CYVIRTUALSCREEN = 79;
int GetSystemMetrics(int index);  // 0 for an index it does not know

// The notification a button sends when it is pressed.
inline constexpr int BN_CLICKED = 0;

class TWindow {
 public:
  using Handler = std::function<void()>;
  using EnableHandler = std::function<void(TCommandEnabler&)>;

  // A plain window: a top-level window without a parent, a child area with one.
  explicit TWindow(TWindow* parent, const char* title = nullptr);

  // For the platform layer: wraps a widget made elsewhere (already parented in
  // Qt as it should be), or none yet (null). The object deletes the widget
  // only when it owns it.
  TWindow(QWidget* widget, TWindow* parent, int id, bool ownsWidget);

  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  TWindow* GetParent() const;
  // Makes the window a child of another: it leaves its old parent's children
  // and its widget moves into the new parent's widget (a top-level window
  // becomes a child area there, as a frame's client does). Null makes it a
  // window without parent; its widget stays where it is.
  void SetParent(TWindow* parent);
  int GetId() const;
  // The first direct child with the control id, or null.
  TWindow* ChildWithId(int id) const;
  // The direct children, oldest first (a copy: the caller may delete them).
  std::vector<TWindow*> Children() const;

  // The class name the window answers to (other code compares it).
  virtual const char* GetClassName() const;

  void SetText(const char* text);
  // Copies at most maxChars - 1 bytes and a terminator; returns the bytes copied
  // (0, with nothing written, when the buffer is null or maxChars is below 1).
  int GetText(char* buffer, int maxChars) const;
  int GetTextLen() const;
  // The whole text, whatever its length.
  std::string GetTextString() const;
  // The title of a top-level window (SetText on it does the same).
  void SetCaption(const char* caption) { SetText(caption); }

  void Show(int cmdShow);
  // Visible only when it and all its parents are shown.
  bool IsWindowVisible() const;
  bool IsIconic() const;  // minimised
  bool IsZoomed() const;  // maximised
  // Puts a child above its siblings (it then covers the ones it overlaps).
  void BringWindowToTop();

  // See the rules at the top. A window reports its own state: a child of a
  // disabled window still reports itself enabled.
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const;

  void SetFocus();

  // The font is copied; the caller may delete its TFont afterwards.
  virtual void SetFont(const TFont& font);

  // Geometry in pixels. A top-level window's rectangle is its outer frame in
  // screen coordinates; a child's is given in its parent's client
  // coordinates. MoveWindow takes the same (width and height outer for a
  // top-level window). The client rectangle starts at 0, 0.
  void MoveWindow(int x, int y, int width, int height, bool repaint = false);
  TRect GetWindowRect() const;  // always in screen coordinates
  // The part of the screen the window is on (the primary one before it is
  // shown) that windows may use: the screen less the desktop's panels.
  TRect GetWorkArea() const;
  TRect GetClientRect() const;
  void ScreenToClient(TPoint& point) const;
  void ClientToScreen(TPoint& point) const;

  // Response table. A handler set again for the same key replaces the old one.
  // OnCommand: button presses (BN_CLICKED of the control id) and commands
  // (menu items, accelerators, EvCommand from code). OnNotify: one
  // notification of one control.
  void OnCommand(int id, Handler handler);
  void OnNotify(int id, int notifyCode, Handler handler);
  // The enabler of a command (platform/gui/cmdenable.h).
  void OnCommandEnable(int id, EnableHandler enabler);

  // Asks the response table about command ce.GetId(): the command's enabler
  // decides; a command with a handler and no enabler is enabled; with
  // neither, ce is left unhandled. An enabler that sets nothing leaves the
  // command enabled.
  virtual void EvCommandEnable(TCommandEnabler& ce);

  // Delivers a command or a control's notification as the old WM_COMMAND
  // did: the OnNotify handler for (id, code); else, for BN_CLICKED, the
  // OnCommand handler for id; else, for BN_CLICKED, DefaultCommand. A handler
  // may delete this window.
  void EvCommand(int id, int notifyCode = BN_CLICKED);

  // The user's system command (see the rules at the top): true when the
  // window has dealt with it itself, so that the default action (the window
  // is minimised, maximised, restored or closed) is not carried out. The base
  // lets every command through.
  virtual bool EvSysCommand(unsigned command);

  // The user brings the minimised window back (see the rules at the top):
  // false keeps it minimised. The base lets it open.
  virtual bool EvQueryOpen();

  // Asked before the window is closed; false keeps it open.
  virtual bool CanClose();

  // A plain window's client area (one made by the first constructor) has
  // changed size: after each resize, from the loop, with the new client
  // width and height. Code may also call it to lay a window out again. The
  // base does nothing.
  virtual void EvSize(unsigned sizeType, const TSize& size);

  // Timers: callback runs every ms milliseconds while the loop or a pump runs,
  // until KillTimer or the window's end. SetTimer with an id that runs
  // restarts it with the new period and callback. The callback may kill its
  // timer or delete the window. KillTimer answers whether the timer ran.
  void SetTimer(int id, int ms, Handler callback);
  bool KillTimer(int id);

  // For the platform layer: the widget, or null once it is gone.
  QWidget* widget() const;

 protected:
  // The window's text as the widget holds it, and setting it. Controls whose
  // text is not the widget's title override both.
  virtual std::string readText() const;
  virtual void writeText(const std::string& text);

  // A command nobody's table took (BN_CLICKED only); the base does nothing.
  virtual void DefaultCommand(int id);

  // The user closes the window and EvSysCommand let it: the base asks
  // CanClose and hides the window when it may go.
  virtual void EvClose();

  // Controls grey themselves when disabled; other windows block their input.
  virtual bool isControl() const { return false; }

  // Signal connections made with this context end when the widget is
  // destroyed, so no handler runs into a half-destroyed object.
  QObject* connectionContext() const;

  // Gives the window its widget (a window made without one, or after
  // destroyWidget). A top-level widget gets the system-command hook.
  void attachWidget(QWidget* widget, bool ownsWidget);

  // Forgets the response table. A window being destroyed does it first, so
  // that what its controls send while they go reaches no handler of an
  // object that is already half gone.
  void dropResponseTable();

  // Destroys the widget now (idempotent); inside one of the layer's handlers
  // it is hidden now and deleted once the handler has returned. A class whose
  // members the widget uses calls it first thing in its destructor.
  void destroyWidget();

 private:
  friend class plat::WindowHooks;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
