// TEdit: a single-line or multi-line edit field.
//
// - The text limit is a limit in bytes (one Windows-1252 character is one
//   byte): the user cannot type beyond it, and a text set from code is cut to
//   it. 0 means no limit of the caller's (32,767 bytes).
// - Every change sends EN_CHANGE, also one set from code: SetText sends it
//   exactly once, even when the text stays the same, as the old edits did.
// - A multi-line edit's text has "\r\n" between its lines, as the old one had;
//   lengths, the limit and selection offsets count those two bytes.
// - EN_SETFOCUS and EN_KILLFOCUS tell when the keyboard focus comes and goes.
// - What the user types or pastes stays within Windows-1252: a character the
//   code page cannot hold shows as '?' at once, in a single-line edit and in
//   a combo box's edit field alike.
#pragma once

#include "platform/gui/controls.h"

// Styles.
inline constexpr unsigned ES_MULTILINE = 0x0004;
inline constexpr unsigned ES_READONLY = 0x0800;

// Notifications.
inline constexpr int EN_SETFOCUS = 0x0100;
inline constexpr int EN_KILLFOCUS = 0x0200;
inline constexpr int EN_CHANGE = 0x0300;

class TEdit : public TControl {
 public:
  TEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, int textLimit = 0,
        unsigned style = 0);
  ~TEdit() override;

  void SetTextLimit(int maxBytes);
  int GetTextLimit() const { return limit_; }

  // Byte offsets; end -1 (or beyond the text) means to its end. start == end
  // puts the caret there.
  void SetSelection(int start, int end);
  void GetSelection(int& start, int& end) const;

 protected:
  std::string readText() const override;
  void writeText(const std::string& text) override;

 private:
  bool multiLine() const { return (GetStyle() & ES_MULTILINE) != 0; }
  void textChanged();

  int limit_ = 0;
  bool settingFromCode_ = false;
  std::string accepted_;  // a multi-line edit's text before the last change
};
