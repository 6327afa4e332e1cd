// TStatic (a text) and plat::IconControl (a named icon) in a window.
//
// A static text stands at the top of its rectangle, aligned left, centred or
// right, broken at blanks when it is wider than the rectangle and cut at the
// rectangle's bottom. '&' marks a mnemonic as on the old statics: "&Name"
// shows Name, "&&" one ampersand; GetText gives the text as it was set.
#pragma once

#include "platform/gui/controls.h"

// Styles.
inline constexpr unsigned SS_LEFT = 0x0000;
inline constexpr unsigned SS_CENTER = 0x0001;
inline constexpr unsigned SS_RIGHT = 0x0002;

class TStatic : public TControl {
 public:
  TStatic(TWindow* parent, int id, const char* text, int x, int y, int w, int h,
          unsigned style = SS_LEFT);

 protected:
  std::string readText() const override;
  void writeText(const std::string& text) override;

 private:
  std::string text_;
};

namespace plat {

// An icon registered with registerIcon (platform/gui/dlgtemplate.h), at x, y
// in the size of its image, as the old icon controls took the icon's size.
// An unknown name shows nothing.
class IconControl : public TControl {
 public:
  IconControl(TWindow* parent, int id, const char* iconName, int x, int y);

  void SetIcon(const char* iconName);
  const std::string& GetIconName() const { return name_; }

 private:
  std::string name_;
};

}  // namespace plat
