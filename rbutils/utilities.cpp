// The small shared functions: trimming, the ownerless error box and the
// delimiter choices of the export dialog.
#include <cstring>
#include <limits>

#include "platform/core/fieldtext.h"
#include "platform/gui/controls.h"
#include "platform/gui/msgbox.h"
#include "rbutils/rbutils.h"

std::int16_t SHORTNAME(char* text) {
  return SHORTNAME(text, std::numeric_limits<std::size_t>::max());
}

std::int16_t SHORTNAME(char* text, std::size_t width) {
  if (text) plat::rightTrimField(text, width);
  return 0;
}

int ASSERT(const char* message, const char* caption) {
  return MessageBox(nullptr, message, caption, MB_OK);
}

void FILLCOMBOALPHACHARACTERS(TWindow& dialog, int& controlId) {
  auto* combo = dynamic_cast<TComboBox*>(dialog.ChildWithId(controlId));
  if (!combo) return;
  // The delimiter combo of the export dialog offers a tab first.
  if (controlId == 197) combo->AddString("TAB");
  // The shifted top row from the tilde, the bar and the grave accent, the
  // digits, the other punctuation (no hyphen, no blank; the underscore twice),
  // then the letters.
  static const char kCharacters[] =
      "~!@#$%^&*()_+|`"
      "1234567890"
      "_=\\{}[]:\";'<>?,./"
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
      "abcdefghijklmnopqrstuvwxyz";
  static_assert(sizeof kCharacters - 1 == 94);
  for (const char* p = kCharacters; *p; ++p) {
    const char text[2] = {*p, '\0'};
    combo->AddString(text);
  }
}
