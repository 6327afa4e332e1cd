// The main frame's client window rb32client and its tape list pane QdeckWin.
//
// The client holds the two panes side by side: the tape list (always) and
// the song window (app/songwindow.h, while PaneLayout is 2), and lays them
// out whenever its size changes. Line i of the tape list shows the record
// ListIndexMap[i]; selecting a line makes that tape the current one and
// tells the open views, double-clicking it opens it for editing.
#pragma once

#include "platform/gui/window.h"

class TListBox;

class rb32client : public TWindow {
 public:
  // The module is the old framework's; it is not needed here.
  rb32client(TWindow* parent, const char* title = nullptr, void* module = nullptr);
  ~rb32client() override;

  // Margin 8: the tape list alone (PaneLayout 1) or the two panes halved
  // (PaneLayout 2), each list box inside its pane 8 pixels from its edges.
  void EvSize(unsigned sizeType, const TSize& size) override;
};

class QdeckWin : public TWindow {
 public:
  QdeckWin(TWindow* parent, const char* title = nullptr, void* module = nullptr);
  ~QdeckWin() override;
  const char* GetClassName() const override { return "QdeckWin"; }

  // (Re)makes MainListFont from ListBoxFonts entry 0, sets it on the list and
  // measures every line again for the horizontal extent.
  void CreateMainListFont();

  // The list's selection change: the selected line's tape becomes current.
  void SelectTape();
  // The list's double-click: the line's tape opens in the add/edit dialog.
  void EditSelectedTape();
};

// The widest line of a list in a font, in pixels, for its horizontal extent.
int WidestListLine(const TListBox& list, const class TFont& font);
