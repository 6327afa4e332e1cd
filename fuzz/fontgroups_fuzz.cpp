// Fuzz target: the font groups file. Every group is read and its fonts put
// into a tape and a group the way the label fonts dialog does; a group
// written back reads back the same; removing a group moves the later ones up
// and leaves nothing beside the file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz/fuzzsupport.h"
#include "platform/core/fieldtext.h"
#include "rbtape/rbtape.h"
#include "reelbook/tools/fontgroups.h"
#include "reelbook/tools/labelfonts.h"

namespace {

bool sameValues(const LabelFontValues& a, const LabelFontValues& b) {
  for (int i = 0; i < 6; ++i)
    if (a.faces[i] != b.faces[i]) return false;
  return std::memcmp(a.sizes, b.sizes, sizeof a.sizes) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& dir = fuzz::home();
  const std::string path = fuzz::writeFile(dir + "/" + FONT_GROUPS_FILE, data, size);
  fuzz::check(FontGroupsPath() == path, "the groups file is looked for elsewhere", FontGroupsPath());

  const int count = CountFontGroups();
  fuzz::check(count == static_cast<int>(size / sizeof(FONTGROUP)), "group count");
  for (int n = 0; n < count; ++n) {
    FONTGROUP group;
    fuzz::check(ReadFontGroup(n, group), "group read");
    fuzz::check(std::memcmp(&group, data + n * sizeof group, sizeof group) == 0, "group bytes");
    const std::string name = plat::fieldText(group.groupName, FONT_GROUP_NAME_CHARS);
    fuzz::check(name.size() <= FONT_GROUP_NAME_CHARS, "group name");

    // The dialog shows the group, and a save puts what it shows.
    TAPE tape;
    tape.ClearData();
    const LabelFontValues shown = LabelFontValuesOf(group);
    PutLabelFontValues(shown, tape);
    ValuesToShow(tape);
    FONTGROUP saved{};
    PutLabelFontValues(LabelFontValuesOf(tape), saved);
    const LabelFontValues once = LabelFontValuesOf(saved);
    FONTGROUP again{};
    PutLabelFontValues(once, again);
    fuzz::check(sameValues(once, LabelFontValuesOf(again)), "fonts do not read back");
    for (const std::string& face : once.faces) fuzz::check(face.size() <= 31, "face too long");
  }

  // An edited group written in place of the first reads back whole.
  if (count > 0) {
    FONTGROUP edited{};
    std::memcpy(static_cast<void*>(&edited), data, sizeof edited);
    edited.dateSetFrontSize = static_cast<std::int16_t>(edited.dateSetFrontSize ^ 0x55);
    fuzz::check(WriteFontGroup(0, edited), "group write");
    FONTGROUP read;
    fuzz::check(ReadFontGroup(0, read) && std::memcmp(&read, &edited, sizeof read) == 0,
                "written group does not read back");
    fuzz::check(RemoveFontGroupRecord(0), "remove failed");
    const std::string after = fuzz::readFile(path);
    fuzz::check(after.size() == (count - 1) * sizeof(FONTGROUP), "length after a remove");
    fuzz::check(std::memcmp(after.data(), data + sizeof(FONTGROUP), after.size()) == 0,
                "the later groups did not move up");
  }
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename() != "reelbook.ini") ++files;
  fuzz::check(files == 1, "a file left beside the groups file");
  return 0;
}
