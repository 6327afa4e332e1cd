// Song-line editing in the add/edit tape dialog: cut, copy, paste and insert,
// the focus tracking that tells them which field they act on, and the songs
// toolbox's paste and insert.
#include "reelbook/app/songlines.h"

#include "platform/gui/clipboard.h"
#include "platform/gui/controls.h"
#include "reelbook/app/addtapedlg.h"
#include "reelbook/app/songstoolbox.h"

namespace songlines {

bool IsSongLine(int id) { return id >= FIRST_LINE && id <= LAST_LINE; }

int ColumnLastLine(int id) { return id <= TAPE1_LAST_LINE ? TAPE1_LAST_LINE : LAST_LINE; }

bool CopyText(std::string_view text) { return plat::setClipboardText(text.substr(0, COPY_CHARS)); }

std::optional<std::string> PastedText() {
  std::optional<std::string> text = plat::clipboardText();
  if (!text) return text;
  const std::size_t end = text->find_first_of("\r\n");
  if (end != std::string::npos) text->resize(end);
  if (text->size() > static_cast<std::size_t>(PASTE_CHARS)) text->resize(PASTE_CHARS);
  // A record field holds no control characters.
  for (char& c : *text)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return text;
}

}  // namespace songlines

namespace {

using songlines::ColumnLastLine;
using songlines::IsSongLine;

// One song line: its title and the position its jam-code list selects.
struct SongLine {
  std::string title;
  int jamCode = 0;
};

SongLine readLine(const DarIde_AddTapeDlg& dialog, int id) {
  char title[DarIde_AddTapeDlg::TITLE_CHARS + 1] = "";
  dialog.GetDlgItemText(id, title, sizeof title);
  auto* list = dialog.ControlWithId<plat::ListControl>(id + DarIde_AddTapeDlg::JAM_LIST_OFFSET);
  return {title, list ? list->GetSelIndex() : 0};
}

void writeLine(DarIde_AddTapeDlg& dialog, int id, const SongLine& line) {
  dialog.SetDlgItemText(id, line.title.c_str());
  if (auto* list = dialog.ControlWithId<plat::ListControl>(id + DarIde_AddTapeDlg::JAM_LIST_OFFSET))
    list->SetSelIndex(line.jamCode);
}

// Lines from the one below `id` to the column's last move down by one; the
// last line's content is lost.
void openGapAt(DarIde_AddTapeDlg& dialog, int id) {
  for (int line = ColumnLastLine(id); line > id; --line)
    writeLine(dialog, line, readLine(dialog, line - 1));
}

}  // namespace

void DarIde_AddTapeDlg::TrackFocus(int id) {
  focusedField = static_cast<std::int16_t>(id);
  if (toolboxOpen && toolbox) toolbox->EnableSongEditButtons(focusedField);
}

void DarIde_AddTapeDlg::CopySongLine() {
  if (!ChildWithId(focusedField)) return;
  char text[songlines::COPY_CHARS + 1] = "";
  GetDlgItemText(focusedField, text, sizeof text);
  songlines::CopyText(text);
}

void DarIde_AddTapeDlg::CutSongLine() {
  CopySongLine();
  const int id = focusedField;
  if (!IsSongLine(id)) {
    SetDlgItemText(id, "");
    return;
  }
  const int last = ColumnLastLine(id);
  for (int line = id; line < last; ++line) writeLine(*this, line, readLine(*this, line + 1));
  writeLine(*this, last, SongLine{});
}

void DarIde_AddTapeDlg::PasteSongLine() {
  if (const std::optional<std::string> text = songlines::PastedText())
    SetDlgItemText(focusedField, text->c_str());
}

void DarIde_AddTapeDlg::InsertSongLine() {
  const std::optional<std::string> text = songlines::PastedText();
  if (!text) return;
  const int id = focusedField;
  if (!IsSongLine(id)) {
    SetDlgItemText(id, text->c_str());
    return;
  }
  openGapAt(*this, id);
  writeLine(*this, id, SongLine{*text, 0});
}

void DarIde_AddTapeDlg::PutToolboxSong(const char* text) {
  const int id = focusedField;
  SetDlgItemText(id, text);
  if (auto* list = ControlWithId<plat::ListControl>(id + JAM_LIST_OFFSET)) list->SetSelIndex(0);
  // No range check: after the last line of tape 1 comes the first of tape 2,
  // after the last of tape 2 no song line (the toolbox's buttons go off).
  focusedField = static_cast<std::int16_t>(id + 1);
  if (toolbox) toolbox->EnableSongEditButtons(focusedField);
}

void DarIde_AddTapeDlg::InsertToolboxSong(const char* text) {
  const int id = focusedField;
  if (!IsSongLine(id)) return;
  openGapAt(*this, id);
  writeLine(*this, id, SongLine{text, 0});
}
