// The open pass without a frame: a catalog that shrinks while it is read
// lists only the records that were read whole, and the shared tape stays
// untouched.
#include "reelbook/app/openpass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/fieldtext.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/font.h"
#include "platform/gui/window.h"
#include "platform/testsupport/tempdir.h"
#include "reelbook/app/globals.h"
#include "reelbook/tests/mainframe.h"
#include "reelbook/tools/tapefilter.h"

namespace {

TEST(OpenPass, ARecordThatCannotBeReadWholeIsNeitherListedNorMapped) {
  plat::ensureTestApplication();
  plat::testing::TempDir dir;
  const std::string path = dir.file("shrinking.rbf");
  std::vector<TAPE> tapes;
  for (const char* artist : {"Alder", "Birch", "Cedar", "Damson"})
    tapes.push_back(mainframe::makeTape(artist, "19770101", "Hall"));
  mainframe::writeCatalog(path, tapes);

  TWindow window(nullptr, "pass");
  auto* list = new TListBox(&window, 220, 0, 0, 300, 200);
  TFont font("Courier New", 10);
  LISTDATA columns[LIST_COLUMNS_MAX] = {};
  columns[0] = {nullptr, COLUMN_ARTIST, 20};
  for (int i = 1; i < LIST_COLUMNS_MAX; ++i) columns[i] = {nullptr, COLUMN_NONE, 0};
  TAPEFILTER filter;
  OpenPassSetup setup;
  setup.list = list;
  setup.font = &font;
  setup.columns = columns;
  setup.filter = &filter;

  CurrentTape.ClearData();
  plat::setFieldText(CurrentTape.artist, sizeof CurrentTape.artist, "Selected");
  OpenPass pass(setup);
  ASSERT_TRUE(pass.Open(path));
  ASSERT_EQ(pass.Records(), 5);
  // Cut after the open, in the middle of record 3: records 1 and 2 stay
  // whole, 3 and 4 are gone.
  std::filesystem::resize_file(path, 3 * TAPE_RECORD_SIZE + 100);
  EXPECT_TRUE(pass.ListRecord(1));
  for (std::int32_t n = 2; n < pass.Records(); ++n) pass.ListRecord(n);

  EXPECT_EQ(list->GetCount(), 2);
  EXPECT_EQ(std::vector<int>(pass.Result().listIndexMap.begin(), pass.Result().listIndexMap.end()),
            (std::vector<int>{1, 2}));
  EXPECT_EQ(pass.Result().recordsRead, 2);
  EXPECT_EQ(pass.Result().artists.size(), 2u);
  EXPECT_GT(pass.Result().widestLine, 0);
  EXPECT_EQ(plat::fieldText(CurrentTape.artist, sizeof CurrentTape.artist), "Selected");
}

}  // namespace
