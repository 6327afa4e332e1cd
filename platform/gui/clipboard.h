// The desktop's clipboard, for plain text and for blocks of the program's
// own under a type of its own.
//
// Texts are Windows-1252 bytes, as everywhere above the layer; they become
// the desktop's Unicode text only on the clipboard. Putting a text there
// replaces whatever the clipboard held (the old empty-then-set). Reading
// gives the clipboard's plain text in the code page; a character the code
// page cannot hold comes back as '?', so what the code above gets is always
// what it will show.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat {

// False, with the clipboard unchanged, when there is no clipboard to use
// (no application object yet).
bool setClipboardText(std::string_view cp1252);

// The clipboard's text; nothing when it holds no text (or there is no
// clipboard). An empty text is a text.
std::optional<std::string> clipboardText();

// Puts the bytes on the clipboard under the type (a MIME type such as
// "application/x-reelbook-tape"), replacing what it held; the text, when not
// empty, goes beside them as the plain text other programs paste. Any
// running copy of the program reads the bytes back as they were put. False,
// with the clipboard unchanged, when there is no clipboard.
bool setClipboardData(std::string_view mimeType, std::string_view bytes, std::string_view cp1252Text = {});

// The bytes the clipboard holds under the type; nothing when it holds none
// (a text copied since, another program's data) or there is no clipboard.
std::optional<std::string> clipboardData(std::string_view mimeType);

}  // namespace plat
