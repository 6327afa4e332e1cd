// The song lines of the add/edit tape dialog and their text on the clipboard.
//
// The dialog shows the 34 song slots as two columns of 17 lines, tape 1 in
// titles 4001 to 4017 and tape 2 in 4018 to 4034, each with the jam-code
// list of its id plus 1000 beside it. Cutting a line closes the gap below it
// within its column, inserting opens one; the other column never moves. A
// line travels with its whole title (all 32 characters of a full one) and
// its jam code.
//
// On the clipboard a line is plain text (DarIde_AddTapeDlg::CopySongLine
// and the paste and insert that read it are in songlines.cpp).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace songlines {

inline constexpr int FIRST_LINE = 4001;
inline constexpr int TAPE1_LAST_LINE = 4017;
inline constexpr int LAST_LINE = 4034;

// Whether the control id is a song title, and the last line of its column.
bool IsSongLine(int id);
int ColumnLastLine(int id);

// A copied field goes to the clipboard as at most 126 characters.
inline constexpr int COPY_CHARS = 126;
// A pasted text is at most 127 characters.
inline constexpr int PASTE_CHARS = 127;

// Puts the text (cut to COPY_CHARS) on the clipboard; false when the
// clipboard could not be had.
bool CopyText(std::string_view text);
// The clipboard's text as one field takes it: its first line, at most
// PASTE_CHARS characters, tabs and other control characters as blanks.
// Nothing when the clipboard holds no text.
std::optional<std::string> PastedText();

}  // namespace songlines
