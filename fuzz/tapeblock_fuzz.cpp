// Fuzz target: the clipboard's tape block, pasted. A block that Paste
// accepts is appended to a catalog, reads back byte for byte and gets its
// list line; any other block is refused without touching the catalog.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzzsupport.h"
#include "platform/core/fieldtext.h"
#include "platform/gui/controls.h"
#include "platform/gui/font.h"
#include "platform/gui/window.h"
#include "rbtape/rbtape.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/tapeblock.h"
#include "reelbook/app/tapelist.h"

namespace {

// The fixture fills the program's globals that the list code works with. TapeListBox and
// MainListFont point at things this object owns or parents, so it has to outlive each call that
// uses them.
struct Frame {
  TWindow window{nullptr, "fuzz"};
  TFont font{"Courier New", 10};
  Frame() {
    TapeListBox = new TListBox(&window, 220, 0, 0, 300, 200);
    MainListFont = &font;
    const std::int16_t types[LIST_COLUMNS_MAX] = {COLUMN_ARTIST, COLUMN_DATE,    COLUMN_LOCATION,
                                                  COLUMN_FORMAT, COLUMN_QUALITY, COLUMN_TIMES};
    for (int i = 0; i < LIST_COLUMNS_MAX; ++i)
      MainListColumns[i] = {nullptr, types[i], COLUMNWIDTH(types[i])};
    FILLQUALITYSTRINGS(QualityTextTable);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ensureApplication();
  // Built on the first input, once the application exists, and kept for later ones. The list state
  // therefore carries over and is emptied by hand further down.
  static Frame frame;
  const std::string_view block(reinterpret_cast<const char*>(data), size);

  TAPE tape;
  tape.ClearData();
  // Copied before the call, so a refusal that wrote even one byte into the tape shows up.
  const TAPE before(tape);
  if (!TapeFromClipboardBlock(block, tape)) {
    fuzz::check(std::memcmp(&tape, &before, sizeof tape) == 0, "a refused block changed the tape");
    return 0;
  }
  // This reads a whole record from the input, so it relies on shorter blocks having been refused
  // above.
  fuzz::check(std::memcmp(&tape, data, sizeof tape) == 0, "the tape is not the block's record");
  // Only the record is compared; whatever the block holds behind it is left out.
  fuzz::check(TapeClipboardBlock(tape).substr(0, sizeof tape) == block.substr(0, sizeof tape),
              "the block of the tape differs");

  // A catalog of its header alone, as a new file has it.
  static const std::string path = fuzz::home() + "/paste.rbf";
  TAPE header;
  header.ClearData();
  plat::setFieldText(header.date, sizeof header.date, CURRENT_VERSION_TAG);
  fuzz::writeFile(path, reinterpret_cast<const std::uint8_t*>(&header), sizeof header);

  LABELPREFS prefs{};
  // The header takes record 0, so the first tape appended to this fresh file must be record 1 and
  // is read back as such.
  std::int16_t record = 1;
  fuzz::check(APPENDTAPE(path.c_str(), tape, record, prefs) == 1 && record == 1, "append failed");
  TAPE read;
  std::int16_t n = 1;
  fuzz::check(READTAPE(path.c_str(), read, n, prefs) == 1, "read failed");
  fuzz::check(std::memcmp(&read, data, sizeof read) == 0, "the pasted record differs");

  TapeListBox->ClearList();
  ListIndexMap.clear();
  ArtistList.clear();
  LocationList.clear();
  RecordCount = 1;
  const int line = AppendTapeLine(tape, record);
  fuzz::check(line == 0 && TapeListBox->GetCount() == 1 && ListIndexMap.size() == 1, "list line");
  fuzz::check(std::memcmp(&tape, data, sizeof tape) == 0, "the list line changed the tape");
  return 0;
}
