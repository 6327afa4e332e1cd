// Buttons: TButton (push button), TCheckBox, TRadioButton and TGroupBox.
//
// A button the user presses (a click, the space bar, Enter on the default
// button) sends BN_CLICKED to its parent's response table; a check box has
// toggled and an auto radio button has checked itself before that. Setting
// the check from code sends nothing. Button texts mark their mnemonic with
// '&' ("&Cancel"; "&&" for an ampersand).
//
// Radio buttons work in groups: a radio button made with startsGroup begins a
// group, the ones made after it in the same parent join it. Checking one from
// the group unchecks the others; SetCheck(BST_UNCHECKED) may leave a group
// with none checked, as the old controls could.
#pragma once

#include "platform/gui/controls.h"

class QAbstractButton;

inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;

class TButton : public TControl {
 public:
  // A default button is pressed by Enter in its dialog.
  TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h,
          bool isDefault = false);

  // Presses the button as the user would (a check box toggles, a radio button
  // checks itself, then BN_CLICKED); false, doing nothing, while it is disabled.
  bool Click();

  bool IsDefault() const;

 protected:
  TButton(QAbstractButton* widget, TWindow* parent, int id, const char* text, int x, int y, int w,
          int h);
  QAbstractButton* button() const;
  std::string readText() const override;
  void writeText(const std::string& text) override;
};

class TCheckBox : public TButton {
 public:
  TCheckBox(TWindow* parent, int id, const char* text, int x, int y, int w, int h);

  void SetCheck(int state);  // BST_UNCHECKED or BST_CHECKED; sends nothing
  int GetCheck() const;
  void Check() { SetCheck(BST_CHECKED); }
  void Uncheck() { SetCheck(BST_UNCHECKED); }

 protected:
  TCheckBox(QAbstractButton* widget, TWindow* parent, int id, const char* text, int x, int y, int w,
            int h);
};

class TRadioButton : public TCheckBox {
 public:
  TRadioButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h,
               bool startsGroup = false);
};

// A frame with a title around other controls (which are its siblings, made
// after it, not its children).
class TGroupBox : public TControl {
 public:
  TGroupBox(TWindow* parent, int id, const char* text, int x, int y, int w, int h);

 protected:
  std::string readText() const override;
  void writeText(const std::string& text) override;
};
