// Controls: TControl, the list box TListBox and the combo box TComboBox.
//
// List and combo boxes hold Windows-1252 lines with a 32-bit item datum each,
// addressed by index from 0. They behave as the old controls did where the
// code relies on it:
// - A sorted control keeps its lines in compareCollatedNoCase order; AddString
//   puts a line after the lines that compare equal to it. InsertString puts a
//   line where it is told, sorted or not.
// - FindString (prefix) and FindExactString (whole line) ignore case, start
//   with the line after startAfter (-1 or any index out of range: the first
//   line), wrap round and end with startAfter itself; -1 when nothing matches.
// - Changing the selection from code sends no notification; the user's
//   selection does. Setting a combo box's edit text, from code too, sends
//   CBN_EDITCHANGE.
// - Reading a line takes a buffer and, in the bounded form, its size.
// Notifications go to the handler the owner sets, or else to the parent's
// response table (TWindow::EvCommand); a list box sends its selection
// notifications only with LBS_NOTIFY, a combo box always. Both tell when the
// keyboard focus comes and goes (LBN_SETFOCUS ..., CBN_SETFOCUS ...).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/window.h"

// List box styles.
inline constexpr unsigned LBS_NOTIFY = 0x0001;
inline constexpr unsigned LBS_SORT = 0x0002;
// Combo box styles: an edit field with a drop-down list, or a drop-down list only.
inline constexpr unsigned CBS_DROPDOWN = 0x0002;
inline constexpr unsigned CBS_DROPDOWNLIST = 0x0003;
inline constexpr unsigned CBS_SORT = 0x0100;

// Notification codes.
inline constexpr int LBN_SELCHANGE = 1;
inline constexpr int LBN_DBLCLK = 2;
inline constexpr int LBN_SETFOCUS = 4;
inline constexpr int LBN_KILLFOCUS = 5;
inline constexpr int CBN_SELCHANGE = 1;
inline constexpr int CBN_SETFOCUS = 3;
inline constexpr int CBN_KILLFOCUS = 4;
inline constexpr int CBN_EDITCHANGE = 5;

inline constexpr int LB_ERR = -1;
inline constexpr int CB_ERR = -1;

class TControl : public TWindow {
 public:
  using NotifyHandler = std::function<void(int notifyCode)>;

  // The handler takes the notifications in place of the parent's table; it
  // may delete the control. An empty handler gives them back to the parent.
  void SetNotifyHandler(NotifyHandler handler);
  unsigned GetStyle() const { return style_; }

 protected:
  // The widget is made by the derived class with the parent's widget as its
  // Qt parent; it is placed at x, y (pixels, in the parent) with size w, h.
  TControl(QWidget* widget, TWindow* parent, int id, int x, int y, int w, int h, unsigned style);
  void SendNotify(int notifyCode);
  // Sends setCode when the keyboard focus comes into the control (its widget
  // or one inside it) and killCode when it leaves.
  void notifyFocus(int setCode, int killCode);
  bool isControl() const override { return true; }

 private:
  NotifyHandler handler_;
  unsigned style_;
};

namespace plat {

class LineModel;

// What list boxes and combo boxes share: their lines.
class ListControl : public TControl {
 public:
  ~ListControl() override;

  // Index of the new line, or -1.
  int AddString(const char* text);
  // index -1 appends; an index beyond the count gives -1.
  int InsertString(const char* text, int index);
  // The number of lines left, or -1 for an index out of range.
  int DeleteString(int index);
  void ClearList();
  int GetCount() const;

  virtual int GetSelIndex() const = 0;  // -1: none
  // -1 clears the selection; returns the index selected, or -1 (also for -1).
  virtual int SetSelIndex(int index) = 0;

  // Copies the whole line and a terminator (the buffer must hold
  // GetStringLen + 1 bytes); returns its length, or -1 for a bad index.
  int GetString(char* buffer, int index) const;
  // Copies at most maxChars - 1 bytes and a terminator; returns the bytes copied.
  int GetString(char* buffer, int index, int maxChars) const;
  int GetStringLen(int index) const;

  int FindString(int startAfter, const char* prefix) const;
  int FindExactString(int startAfter, const char* text) const;

  // 0, or -1 for a bad index.
  int SetItemData(int index, std::uint32_t data);
  // 0xFFFFFFFF (LB_ERR) for a bad index.
  std::uint32_t GetItemData(int index) const;

 protected:
  ListControl(QWidget* widget, TWindow* parent, int id, int x, int y, int w, int h,
              unsigned style, bool sorted);
  LineModel& model() const { return *model_; }

  // Marks a change made from code: selection changes it causes are not notified.
  class CodeChange {
   public:
    explicit CodeChange(ListControl& control) : control_(control) { ++control_.codeChanges_; }
    ~CodeChange() { --control_.codeChanges_; }
    CodeChange(const CodeChange&) = delete;
    CodeChange& operator=(const CodeChange&) = delete;

   private:
    ListControl& control_;
  };
  bool changingFromCode() const { return codeChanges_ > 0; }

  // Qt moves the selection off a deleted line onto a neighbour; the old
  // controls were left without one. Called inside a CodeChange.
  virtual void dropSelection() = 0;

 private:
  int find(int startAfter, const char* text, bool wholeLine) const;

  std::unique_ptr<LineModel> model_;
  bool sorted_;
  int codeChanges_ = 0;
};

}  // namespace plat

class TListBox : public plat::ListControl {
 public:
  TListBox(TWindow* parent, int id, int x, int y, int w, int h, unsigned style = 0);
  ~TListBox() override;

  int GetSelIndex() const override;
  int SetSelIndex(int index) override;

  // Replaces every line at once with lines already in the list's order (a
  // sorted list takes them as they come): the view is reset once, nothing is
  // done per line but copying its text. The selection goes without a
  // notification; item data are 0.
  void LoadStrings(const std::vector<std::string_view>& lines);
  // The same with the texts handed over: each line lies in text and is
  // followed there by a NUL; the list keeps text rather than a copy.
  void LoadStrings(std::vector<char> text, const std::vector<std::string_view>& lines);

  // The width in pixels the lines can be scrolled across (0: the box's width).
  void SetHorizontalExtent(int extent);
  int GetHorizontalExtent() const;

  // The height of a line in pixels.
  int GetItemHeight() const;

  // The first visible line (0 when empty); SetTopIndex gives 0, or -1 for a bad index.
  int GetTopIndex() const;
  int SetTopIndex(int index);

  // Rows are as high as the font's cell. The box shows whole rows: it is as
  // high as it was made or moved to, less a part of a row that would be cut
  // by its bottom edge or its horizontal scroll bar.
  void SetFont(const TFont& font) override;

  // The old WM_SETREDRAW. While off the list paints nothing, and the lines
  // added at its end meanwhile are the list's at once (counts, texts, finds)
  // but reach the view in one insert when it comes back on, never line by
  // line; switching it on repaints the list once. It is a flag, not a
  // counter: one "on" undoes any number of "off"s.
  void SetRedraw(bool redraw);

 private:
  void dropSelection() override;
  void updateItemSize();
  int extent_ = 0;
};

class TComboBox : public plat::ListControl {
 public:
  // h is the height with the list dropped, as in the old dialogs; the closed
  // box takes the height its font needs.
  TComboBox(TWindow* parent, int id, int x, int y, int w, int h, unsigned style = CBS_DROPDOWN);
  ~TComboBox() override;

  int GetSelIndex() const override;
  // Selecting shows the line in the edit field; -1 (or an index out of range)
  // clears both the selection and the edit field.
  int SetSelIndex(int index) override;

  // Most bytes the user can type into the edit field (0: no limit).
  void SetTextLimit(int maxBytes);

 protected:
  // The edit field's text; for a drop-down list, the selected line (SetText
  // does nothing there: it has no edit field).
  std::string readText() const override;
  void writeText(const std::string& text) override;

  void dropSelection() override;

 private:
  int lastIndex_ = -1;         // the selection as last seen, to tell its changes apart
  int indexBeforeInsert_ = -1;
  std::string textBeforeChange_;  // the edit field before lines come or go
};
