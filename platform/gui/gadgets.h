// Gadget windows: the control bar (TControlBar) with its buttons
// (TButtonGadget) and gaps (TSeparatorGadget), and the status bar
// (TStatusBar) with its message area and mode indicators. A frame puts them
// at its top and bottom (TDecoratedFrame::Insert, platform/gui/frame.h).
//
// Control bar:
// - A button shows the icon of its name: the desktop's icon theme's icon
//   when the theme has one of that name (QIcon theme names such as
//   "document-open"), else the icon registered under that name
//   (plat::registerIcon, platform/gui/dlgtemplate.h); 16 by 16 pixels. It
//   takes no keyboard focus, so clicking it leaves the focus where it was.
// - A click sends the button's command to the bar's parent (the frame),
//   EvCommand; a disabled button cannot be clicked.
// - Buttons are enabled and greyed by the parent's command enablers
//   (TWindow::EvCommandEnable): every 200 ms while the bar is shown, after
//   each command the frame or the bar sent, and whenever CommandEnable is
//   called.
// - Hints: the string resource of a button's command id (plat::findString,
//   platform/gui/strings.h) goes to the frame's status bar while the pointer
//   is over the button (EnterHints) or only while the button is held down
//   (PressHints, the default); when the pointer leaves or the button is
//   let go, the status bar shows its message again.
//
// Status bar:
// - The message area (SetText, GetText) fills the bar's width less the mode
//   indicators; a hint (SetHintText) stands in it until the hint ends, and
//   a message set meanwhile ends the hint.
// - Mode indicators "CAPS", "NUM" and "OVR" show while Caps Lock, Num Lock
//   or overtype is on, and a blank of their width otherwise. Qt cannot read
//   the lock keys' state, so the indicators show what the keys the program
//   receives tell: a lock key pressed toggles its indicator, a letter typed
//   shows whether Caps Lock is on, a keypad key whether Num Lock is; Insert
//   (no modifier) toggles overtype. Before any such key all three are off.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/font.h"
#include "platform/gui/window.h"

class QWidget;
class TGadgetWindow;

class TGadget {
 public:
  enum TBorderStyle { None, Plain, Raised, Recessed };

  virtual ~TGadget();
  TGadget(const TGadget&) = delete;
  TGadget& operator=(const TGadget&) = delete;

  int GetId() const { return id_; }
  // The window it was inserted into, or null.
  TGadgetWindow* GetGadgetWindow() const { return window_; }

  // For the platform layer: the widget, or null until it is inserted.
  QWidget* widget() const;

 protected:
  explicit TGadget(int id);
  // Expires when the gadget goes: its widget's callbacks check it.
  std::weak_ptr<char> lifeToken() const;

 private:
  friend class TGadgetWindow;
  // Makes the gadget's widget inside the window's.
  virtual QWidget* createWidget(TGadgetWindow& window, QWidget* parent) = 0;

  int id_;
  TGadgetWindow* window_ = nullptr;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A command button with an icon.
class TButtonGadget : public TGadget {
 public:
  TButtonGadget(const char* iconName, int commandId);

  const char* GetIconName() const { return iconName_.c_str(); }
  // As the last enabler run left it (enabled until one has run).
  bool GetEnabled() const;

 private:
  QWidget* createWidget(TGadgetWindow& window, QWidget* parent) override;
  std::string iconName_;
};

// A blank gap between buttons, `size` times 2 pixels wide.
class TSeparatorGadget : public TGadget {
 public:
  explicit TSeparatorGadget(int size = 3);
  int GetSize() const { return size_; }

 private:
  QWidget* createWidget(TGadgetWindow& window, QWidget* parent) override;
  int size_;
};

class TGadgetWindow : public TWindow {
 public:
  enum THintMode { PressHints, EnterHints };

  ~TGadgetWindow() override;

  // Appends the gadget, made with new; the window owns it from now on.
  void Insert(TGadget& gadget);
  const std::vector<TGadget*>& Gadgets() const { return gadgets_; }
  // The first gadget with the id, or null.
  TGadget* GadgetWithId(int id) const;

  void SetHintMode(THintMode mode) { hintMode_ = mode; }
  THintMode GetHintMode() const { return hintMode_; }

  // Runs the parent's enablers for every button now.
  void CommandEnable();

  // For the gadgets: a button's pointer and press events, and its click.
  void buttonEntered(int id, bool entered);
  void buttonPressed(int id, bool pressed);
  void buttonClicked(int id);

 protected:
  // The font is copied (null: the application's font).
  TGadgetWindow(TWindow* parent, const TFont* font);
  // Where Insert puts a gadget's widget; the base appends it to the bar.
  virtual void placeGadget(QWidget* gadget);
  QWidget* gadgetArea() const;

 private:
  void showHint(int id);
  void endHint();

  std::vector<TGadget*> gadgets_;
  THintMode hintMode_ = PressHints;
  bool hinting_ = false;
  std::shared_ptr<char> life_ = std::make_shared<char>();
};

class TControlBar : public TGadgetWindow {
 public:
  explicit TControlBar(TWindow* parent, const TFont* font = nullptr);
  const char* GetClassName() const override { return "TControlBar"; }

 protected:
  void placeGadget(QWidget* gadget) override;
};

class TStatusBar : public TGadgetWindow {
 public:
  enum TModeIndicator { CapsLock = 0x1, NumLock = 0x2, Overtype = 0x4 };

  // modeIndicators: the TModeIndicator values to show, or-ed.
  TStatusBar(TWindow* parent, TGadget::TBorderStyle borderStyle = TGadget::Recessed,
             unsigned modeIndicators = 0, const TFont* font = nullptr);
  ~TStatusBar() override;
  const char* GetClassName() const override { return "TStatusBar"; }

  // A hint in the message area (Windows-1252; empty: a blank area); null
  // ends the hint and shows the message again.
  void SetHintText(const char* text);
  // True while the indicator shows its mode on.
  bool GetModeIndicator(TModeIndicator indicator) const;

 protected:
  std::string readText() const override;
  void writeText(const std::string& text) override;
  void placeGadget(QWidget* gadget) override;

 private:
  void showModes();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The font of the bars: the desktop's interface face at a size in points.
class TGadgetWindowFont : public TFont {
 public:
  explicit TGadgetWindowFont(int pointSize = 10);
};
