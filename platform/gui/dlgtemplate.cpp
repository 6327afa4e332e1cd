// The template and icon registries and the dialog-unit conversion.
#include "platform/gui/dlgtemplate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPixmap>
#include <cstdlib>
#include <map>
#include <string_view>

#include "platform/gui/guiinternal.h"

namespace plat {

namespace {

// Two function-local maps hold what this code registers: dialog templates by id, icons by name.
// Registering copies a template in, and findDialogTemplate hands out a pointer into the map. An
// icon keeps just its XPM pointer until iconPixmap first needs the image. The unit conversion
// shares no state with them: dialogBaseUnits measures the application font, and its result can
// serve as the baseUnits of dialogUnitsToPixels.
std::map<int, DialogTemplate>& templates() {
  static std::map<int, DialogTemplate> registry;
  return registry;
}

struct Icon {
  const char* const* xpm = nullptr;
  QPixmap pixmap;  // made at the first use, when the application exists
};

std::map<std::string, Icon, std::less<>>& icons() {
  static std::map<std::string, Icon, std::less<>> registry;
  return registry;
}

// a * b / c rounded half away from zero, as the old MulDiv.
int mulDiv(int a, int b, int c) {
  if (c == 0) return 0;
  const long long product = static_cast<long long>(a) * b;
  // Half the divisor is added before the division cuts off: 7 * 6 / 4 gives (42 + 2) / 4 = 11 for
  // 10.5.
  const long long half = std::llabs(static_cast<long long>(c)) / 2;
  const bool negative = (product < 0) != (c < 0);
  const long long magnitude = (std::llabs(product) + half) / std::llabs(static_cast<long long>(c));
  return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace

void registerDialogTemplate(const DialogTemplate& dialog) { templates()[dialog.id] = dialog; }

// The pointer stays valid as other ids are added; registering the same id again changes the
// template it points to.
const DialogTemplate* findDialogTemplate(int id) {
  const auto it = templates().find(id);
  return it == templates().end() ? nullptr : &it->second;
}

void registerIcon(const char* name, const char* const* xpm) {
  if (!name || !xpm) return;
  // The empty pixmap drops a cached image, so a replaced icon is decoded anew.
  icons()[name] = Icon{xpm, QPixmap()};
}

bool iconRegistered(const char* name) { return name && icons().count(std::string_view(name)) > 0; }

QPixmap iconPixmap(std::string_view name) {
  const auto it = icons().find(name);
  if (it == icons().end()) return QPixmap();
  Icon& icon = it->second;
  if (icon.pixmap.isNull()) icon.pixmap = QPixmap(icon.xpm);
  return icon.pixmap;
}

TRect dialogUnitsToPixels(const DialogUnits& units, TSize baseUnits) {
  const int left = mulDiv(units.x, baseUnits.cx, 4);
  const int top = mulDiv(units.y, baseUnits.cy, 8);
  return {left, top, left + mulDiv(units.cx, baseUnits.cx, 4),
          top + mulDiv(units.cy, baseUnits.cy, 8)};
}

TSize dialogBaseUnits() {
  const QFontMetrics metrics(QApplication::font());
  // The old rule: the average width of the 52 letters, rounded.
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // A width of 340 gives 340 / 26 = 13, then 14 / 2 = 7.
  return {(letters / 26 + 1) / 2, metrics.height()};
}

}  // namespace plat
