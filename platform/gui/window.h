// TWindow: the base of every window and control.
//
// A TWindow object owns its widget: the widget goes when the object goes. A
// window made with a parent belongs to that parent, which deletes it in its
// own destructor (so children are made with new, as the old framework had
// them). Texts are Windows-1252 bytes; they are converted only where they meet
// the widget, and every length here is a length in bytes.
#pragma once

#include <memory>
#include <string>

class QObject;
class QWidget;
class TFont;

// Show commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;

class TWindow {
 public:
  // A plain window: a top-level window without a parent, a child area with one.
  explicit TWindow(TWindow* parent, const char* title = nullptr);

  // For the platform layer: wraps a widget made elsewhere (already parented in
  // Qt as it should be). The object deletes the widget only when it owns it.
  TWindow(QWidget* widget, TWindow* parent, int id, bool ownsWidget);

  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  TWindow* GetParent() const;
  int GetId() const;
  // The first direct child with the control id, or null.
  TWindow* ChildWithId(int id) const;

  void SetText(const char* text);
  // Copies at most maxChars - 1 bytes and a terminator; returns the bytes copied
  // (0, with nothing written, when the buffer is null or maxChars is below 1).
  int GetText(char* buffer, int maxChars) const;
  int GetTextLen() const;

  void Show(int cmdShow);
  // Visible only when it and all its parents are shown.
  bool IsWindowVisible() const;

  // Enabling is the window's own state: a child disabled through its parent
  // still reports itself enabled.
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const;

  void SetFocus();

  // The font is copied; the caller may delete its TFont afterwards.
  virtual void SetFont(const TFont& font);

  // For the platform layer: the widget, or null once it is gone.
  QWidget* widget() const;

 protected:
  // The window's text as the widget holds it, and setting it. Controls whose
  // text is not the widget's title override both.
  virtual std::string readText() const;
  virtual void writeText(const std::string& text);

  // Signal connections made with this context end when the widget is
  // destroyed, so no handler runs into a half-destroyed object.
  QObject* connectionContext() const;

  // Destroys the widget now (idempotent). A class whose members the widget
  // uses calls it first thing in its destructor.
  void destroyWidget();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
