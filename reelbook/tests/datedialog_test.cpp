// The custom date entry box, driven modally: what it proposes from a typed
// date, what Accept stores (always the 8 characters of a stored date, never
// beyond them), and Cancel.
#include "reelbook/app/datedialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "platform/gui/application.h"
#include "platform/gui/dialog.h"
#include "platform/gui/testing.h"
#include "platform/testsupport/helpopener.h"
#include "platform/testsupport/msgbox_script.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/tapefuncs.h"
#include "reelbook/resources/dialogs.h"

namespace {

std::string itemText(const TDialog& dialog, int id) {
  char buffer[64] = "";
  dialog.GetDlgItemText(id, buffer, sizeof buffer);
  return buffer;
}

class DateDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ensureTestApplication();
    RegisterDialogResources();
    LowYearThresh = 50;
    HighYearThresh = 99;
  }
  void TearDown() override {
    if (previous_) plat::setModalDialogHandler(std::move(*previous_));
  }

  // Runs the box on the buffer; the handler plays the user.
  int run(char* buffer, std::function<void(TDialog&)> user) {
    auto previous = plat::setModalDialogHandler([&](TDialog& dialog) {
      EXPECT_EQ(dialog.GetResourceId(), IDD_DATEERROR);
      user(dialog);
      return IDCANCEL;
    });
    if (!previous_) previous_ = std::move(previous);
    DateErrorDlg dialog(nullptr, IDD_DATEERROR, nullptr, buffer);
    return dialog.Execute();
  }

  // The three proposals the box shows for a starting text.
  std::string proposed(const char* start) {
    char buffer[16] = "";
    std::strcpy(buffer, start);
    std::string shown;
    run(buffer, [&](TDialog& d) {
      shown = itemText(d, DateErrorDlg::IDC_MONTH) + "|" + itemText(d, DateErrorDlg::IDC_DAY) +
              "|" + itemText(d, DateErrorDlg::IDC_YEAR);
    });
    return shown;
  }

  // What Accept stores for the three parts as the user typed them.
  std::string accepted(const char* month, const char* day, const char* year) {
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    std::strcpy(buffer, "1/2/77");
    const int result = run(buffer, [&](TDialog& d) {
      d.SetDlgItemText(DateErrorDlg::IDC_MONTH, month);
      d.SetDlgItemText(DateErrorDlg::IDC_DAY, day);
      d.SetDlgItemText(DateErrorDlg::IDC_YEAR, year);
      EXPECT_TRUE(d.PressButton(IDOK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(std::strlen(buffer), 8u);
    EXPECT_EQ(std::string(buffer + 9, 6), "xxxxxx") << "writes 9 bytes only";
    return buffer;
  }

  std::optional<plat::ModalDialogHandler> previous_;
};

TEST_F(DateDialogTest, ProposesThePartsOfTheTypedDate) {
  EXPECT_EQ(proposed("12/31/77"), "12|31|1977");
  EXPECT_EQ(proposed("?\?-31-77"), "?\?|31|1977");
  EXPECT_EQ(proposed(""), "?\?|?\?|????");
  EXPECT_EQ(proposed("1/1/00"), "01|01|2000");
  EXPECT_EQ(proposed("5.8.2001"), "05|08|2001");
  EXPECT_EQ(proposed("13/45/123"), "?\?|?\?|????");
  EXPECT_EQ(proposed("05-08-1935"), "05|08|1935");  // the medium form of a stored date
  LowYearThresh = 30;
  EXPECT_EQ(proposed("1/2/35"), "01|02|1935");
}

TEST_F(DateDialogTest, AcceptStoresEightCharactersWhateverWasTyped) {
  struct Case {
    const char* month;
    const char* day;
    const char* year;
    const char* stored;
  } cases[] = {
      {"12", "31", "1977", "19771231"},
      {"?\?", "?\?", "1977", "1977????"},
      {"7", "4", "1976", "19760704"},  // single digits get their leading 0
      {" 7", "4 ", "1976", "19760704"},
      {"1", "2", "5", "20050102"},  // a short year gets its century, as typed dates do
      {"1", "2", "77", "19770102"},
      {"", "", "", "????????"},        // nothing typed: unknown
      {"?", "3?", "197", "197???3?"},  // anything else short of its width is filled with ?
      {"12", "31", "197?", "197?1231"},
      {"A", "", "", "????A???"},  // position 4 "A": an assorted tape
      // Set from code beyond the edits' room: cut to 2, 2 and 4 characters.
      {"1234567", "1234567", "1234567", "12341212"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(accepted(c.month, c.day, c.year), c.stored)
        << '"' << c.month << "\" \"" << c.day << "\" \"" << c.year << '"';

  char shown[32];
  TAPE tape;
  tape.ClearData();
  std::strcpy(tape.date, accepted("A", "", "").c_str());
  EXPECT_STREQ(tape.ShortDate(shown, '/'), "Assorted");
}

TEST_F(DateDialogTest, AnInvalidTypedDateIsCompletedInTheBoxAndStoredWithinTheDateField) {
  // The add/edit dialog's date field holds a date it cannot read.
  TAPE tape;
  tape.ClearData();
  std::strcpy(tape.location, "Winterland Arena, San Francisco, CA");
  TAPE before(tape);
  std::strcpy(tape.date, "13/01/77");

  const int result = run(tape.date, [](TDialog& d) {
    EXPECT_EQ(itemText(d, DateErrorDlg::IDC_MONTH), "?\?");
    EXPECT_EQ(itemText(d, DateErrorDlg::IDC_DAY), "01");
    EXPECT_EQ(itemText(d, DateErrorDlg::IDC_YEAR), "1977");
    d.SetDlgItemText(DateErrorDlg::IDC_MONTH, "3");
    EXPECT_TRUE(d.PressButton(IDOK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_STREQ(tape.date, "19770301");
  EXPECT_EQ(std::memcmp(tape.location, before.location, sizeof tape.location), 0);
}

TEST_F(DateDialogTest, CancelEscapeAndCloseLeaveTheBufferAsItWas) {
  char buffer[16] = "12/31/77";
  enum class Way { CancelButton, Escape, TitleBar };
  for (Way way : {Way::CancelButton, Way::Escape, Way::TitleBar}) {
    const int result = run(buffer, [&](TDialog& d) {
      d.SetDlgItemText(DateErrorDlg::IDC_MONTH, "01");
      {
        // Help opens the box's page, and the box stays.
        plat::testing::MessageBoxScript noBox;
        plat::testing::HelpOpenerRecorder help;
        EXPECT_TRUE(d.PressButton(TapeFuncs::IDC_HELP));
        ASSERT_EQ(help.pages.size(), 1u);
        EXPECT_EQ(help.pages[0], plat::helpDirectory() + "/17.html");
      }
      ASSERT_NE(d.widget(), nullptr);
      switch (way) {
        case Way::CancelButton:
          EXPECT_TRUE(d.PressButton(IDCANCEL));
          break;
        case Way::Escape:
          plat::testing::pressEscapeAsUser(d);
          break;
        case Way::TitleBar:
          plat::testing::closeAsUser(d);
          break;
      }
      EXPECT_EQ(d.widget(), nullptr);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_STREQ(buffer, "12/31/77");
  }
}

}  // namespace
