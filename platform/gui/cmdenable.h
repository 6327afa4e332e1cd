// TCommandEnabler: the question "is this command enabled?" that a menu item,
// a control-bar button or an accelerator asks the response table
// (TWindow::OnCommandEnable, TWindow::EvCommandEnable).
//
// The enabler answers by calling Enable, SetText or SetCheck; whoever asked
// applies the answer afterwards: a menu item takes all three, a button only
// Enable. A command nobody answers for (no enabler and no handler) is
// disabled; a command with a handler and no enabler is enabled.
#pragma once

#include <optional>
#include <string>

class TCommandEnabler {
 public:
  enum { Unchecked = 0, Checked = 1 };

  explicit TCommandEnabler(int id) : id_(id) {}

  int GetId() const { return id_; }

  void Enable(bool enable = true) {
    enabled_ = enable;
    handled_ = true;
  }
  // Windows-1252; a menu item's text with its "\t" shortcut part.
  void SetText(const char* text) {
    text_ = text ? text : "";
    handled_ = true;
  }
  void SetCheck(int state) {
    check_ = state;
    handled_ = true;
  }

  // The answer.
  bool GetHandled() const { return handled_; }
  bool GetEnabled() const { return handled_ && enabled_; }
  const std::optional<std::string>& GetNewText() const { return text_; }
  const std::optional<int>& GetNewCheck() const { return check_; }

  // For the response table: an enabler ran (it may have set nothing).
  void MarkHandled() { handled_ = true; }

 private:
  int id_;
  bool handled_ = false;
  bool enabled_ = true;
  std::optional<std::string> text_;
  std::optional<int> check_;
};
