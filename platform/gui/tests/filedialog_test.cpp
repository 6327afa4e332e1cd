// The file dialogs: the old filter string, the default extension, the
// responder, and the real dialog driven from a timer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QLineEdit>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/gui/application.h"
#include "platform/gui/filedialog.h"
#include "platform/gui/window.h"
#include "platform/testsupport/tempdir.h"

using plat::FileDialogRequest;
using plat::FileDialogResult;
using plat::testing::TempDir;
using plat::testing::writeText;

namespace {

// Descriptions and patterns alternate between the bars. The pattern goes in brackets behind the
// description, even if that already shows it, with semicolons turned into spaces and "*.*" into
// "*". An empty pattern matches everything, while a description with no pattern after it is
// dropped.
TEST(FileDialogFilter, PairsBecomeNameFilters) {
  using Filters = std::vector<std::string>;
  struct Case {
    const char* filter;
    Filters expected;
  } cases[] = {
      {"Reelbook Files (*.rbf)|*.rbf|Text Files (*.txt)|*.txt|All Files (*.*)|*.*|",
       {"Reelbook Files (*.rbf) (*.rbf)", "Text Files (*.txt) (*.txt)", "All Files (*.*) (*)"}},
      {"Catalogs|*.rbf; *.RBF;*.bak|", {"Catalogs (*.rbf *.RBF *.bak)"}},
      {"A|*.a|B|*.b", {"A (*.a)", "B (*.b)"}},  // the last '|' left out
      {"A|*.a|B|", {"A (*.a)"}},                // a description without its pattern
      {"Anything||", {"Anything (*)"}},
      {"Cat\xE1logos|*.rbf|", {"Cat\xC3\xA1logos (*.rbf)"}},  // Windows-1252 to UTF-8
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::fileDialogNameFilters(c.filter), c.expected) << c.filter;
}

TEST(FileDialogExtension, AddedWhenSavingOrWhenItNamesTheFile) {
  TempDir dir;
  // The set covers each situation when opening: "cat" exists only with its extension, "notes" only
  // without and "both" in both forms.
  for (const char* name : {"cat.rbf", "notes", "both", "both.rbf"}) writeText(dir.file(name), "x");
  std::filesystem::create_directory(dir.file("folder"));
  // A folder with a dot in its name, to check that such a dot is not taken for an extension of the
  // file inside.
  std::filesystem::create_directory(dir.file("sub.d"));
  struct Case {
    const char* typed;
    // Opening adds the extension only if the name as typed does not exist and the longer one does:
    // "cat" becomes "cat.rbf", while "both" and "missing" stay. Saving adds it to a name without a
    // dot even if that file exists, so "notes" becomes "notes.rbf", but an existing folder is left
    // as it is.
    bool save;
    const char* expected;
  } cases[] = {
      {"cat", false, "cat.rbf"},     {"notes", false, "notes"},      {"both", false, "both"},
      {"missing", false, "missing"}, {"cat.rbf", false, "cat.rbf"},  {"cat.", false, "cat."},
      {"folder", false, "folder"},   {"new", true, "new.rbf"},       {"notes", true, "notes.rbf"},
      {"my.catalog", true, "my.catalog"}, {"folder", true, "folder"},
      {"sub.d/new", true, "sub.d/new.rbf"},  // only the last part's dot counts
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::applyDefaultExtension(dir.file(c.typed), ".rbf", c.save), dir.file(c.expected))
        << c.typed << (c.save ? " saving" : " opening");
  // The extension may be given without its dot, and an empty one adds nothing.
  EXPECT_EQ(plat::applyDefaultExtension(dir.file("new"), "rbf", true), dir.file("new.rbf"));
  EXPECT_EQ(plat::applyDefaultExtension(dir.file("new"), "", true), dir.file("new"));
}

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ensureTestApplication();
    // With no responder installed, runFileDialog shows the real dialog, which the tests below
    // drive; a test that wants a responder sets its own.
    previous_ = plat::setFileDialogResponder(nullptr);
  }
  // Puts back what was installed before, so that tests outside this fixture are not affected.
  void TearDown() override { plat::setFileDialogResponder(std::move(previous_)); }
  plat::FileDialogResponder previous_;

  // What the user does in one window: the file dialog or a box it opens.
  using Step = std::function<void(QWidget& window)>;

  // Runs the real dialog; each step plays the user in the next modal window
  // that comes up. Whatever is still open after a few seconds (a window the
  // steps did not expect) is cancelled, so a fault fails the test instead of
  // hanging it.
  static std::optional<FileDialogResult> runAsUser(const FileDialogRequest& request,
                                                   std::vector<Step> steps) {
    // Counts the steps handed out so far, and is thereby the index of the next one.
    std::size_t next = 0;
    // A QPointer clears itself when its window is deleted, so a new window at the same address is
    // not taken for the old one.
    QPointer<QWidget> last;
    QTimer user;
    user.setInterval(5);
    QObject::connect(&user, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      // A window gets one step each time it comes up, not one per tick. When a box closes, the
      // file dialog is modal again and differs from the last window, so it gets the next step:
      // dialog, box, dialog takes three steps.
      if (!modal || modal == last || next == steps.size()) return;
      // Remembered before the step runs, so that later ticks do not start another step for the
      // same window.
      last = modal;
      // Run from its own timer, so that a box the step opens does not block this one.
      QTimer::singleShot(0, modal, [&steps, i = next++, modal] { steps[i](*modal); });
    });
    QTimer rescue;
    rescue.setInterval(5000);
    QObject::connect(&rescue, &QTimer::timeout, [] {
      // Rejecting ends one modal window; if another is still open beneath it, the next tick deals
      // with that.
      if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        ADD_FAILURE() << "left open: " << open->windowTitle().toStdString();
        open->reject();
      }
    });
    // Both timers must be running before runFileDialog, which does not return until the dialog has
    // closed.
    user.start();
    rescue.start();
    auto result = plat::runFileDialog(request);
    // Catches a dialog that closed too early, before the later steps had their turn.
    EXPECT_EQ(next, steps.size()) << "steps left over";
    return result;
  }

  // Null when the window is something else, such as a message box, so the steps check the result
  // first.
  static QFileDialog* fileDialog(QWidget& window) { return qobject_cast<QFileDialog*>(&window); }

  static Step typeAndAccept(const QString& name) {
    // The name is copied into the step, which runs long after this function has returned.
    return [name](QWidget& window) {
      QFileDialog* dialog = fileDialog(window);
      // A failed ASSERT leaves this step only. The window then stays open until the rescue timer
      // cancels it.
      ASSERT_NE(dialog, nullptr) << "not the file dialog";
      // This is the object name Qt gives the field in its own dialog, so the lookup works only
      // while the platform's native dialog is not used.
      auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(edit, nullptr);
      edit->setText(name);
      // The slot is protected in QFileDialog, so it is called by name through the meta-object.
      QMetaObject::invokeMethod(dialog, "accept");
    };
  }

  // Answers a box whose text holds `expected`.
  static Step answerBox(const QString& expected, QMessageBox::StandardButton button) {
    return [expected, button](QWidget& window) {
      auto* box = qobject_cast<QMessageBox*>(&window);
      ASSERT_NE(box, nullptr) << "no box";
      // EXPECT and not ASSERT, so that a box with the wrong text is still answered and does not
      // block the run.
      EXPECT_TRUE(box->text().contains(expected)) << box->text().toStdString();
      box->button(button)->click();
    };
  }
};

TEST_F(FileDialogTest, ResponderAnswersWithoutAWindow) {
  // Stays empty unless the responder is called, so it also shows that the request got there.
  std::optional<FileDialogRequest> asked;
  plat::setFileDialogResponder([&](const FileDialogRequest& request) -> std::optional<FileDialogResult> {
    asked = request;
    // Runs while the request is being answered, the one moment at which a dialog would be on
    // screen.
    for (QWidget* w : QApplication::topLevelWidgets())
      EXPECT_FALSE(qobject_cast<QFileDialog*>(w) && w->isVisible()) << "a dialog is shown";
    return FileDialogResult{"/catalogs/live.rbf", 2};
  });
  FileDialogRequest request;
  request.caption = "Reelbook - Open File";
  request.filter = "Reelbook Files (*.rbf)|*.rbf|";
  request.defaultExtension = ".rbf";
  const auto result = plat::runFileDialog(request);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->path, "/catalogs/live.rbf");
  // The responder's index comes back as given, though the filter has just one pair.
  EXPECT_EQ(result->filterIndex, 2);
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->caption, request.caption);
  EXPECT_EQ(asked->filter, request.filter);

  // An empty answer stands for Cancel.
  plat::setFileDialogResponder([](const FileDialogRequest&) { return std::nullopt; });
  EXPECT_FALSE(plat::runFileDialog(request));  // Cancel
}

TEST_F(FileDialogTest, OpenAddsTheExtensionKeepsToFilesThatExistAndTellsTheType) {
  TempDir dir;
  writeText(dir.file("cat.rbf"), "x");
  TWindow owner(nullptr, "Owner");
  FileDialogRequest request;
  request.owner = &owner;
  request.caption = "Reelbook - Open File \xE9";
  request.filter = "Reelbook Files (*.rbf)|*.rbf|Text Files (*.txt)|*.txt|All Files (*.*)|*.*|";
  // The index counts from 1, so 2 means the text files, which the combo box calls entry 1.
  request.filterIndex = 2;
  request.defaultExtension = ".rbf";
  request.initialDirectory = dir.path();
  const auto result = runAsUser(
      request,
      {[&](QWidget& window) {
         QFileDialog* dialog = fileDialog(window);
         ASSERT_NE(dialog, nullptr);
         EXPECT_EQ(dialog->parentWidget(), owner.widget());
         EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Reelbook - Open File \xC3\xA9"));
         // Comparing through QFileInfo asks whether both are the same directory, not whether the
         // paths are spelled alike.
         EXPECT_EQ(QFileInfo(dialog->directory().path()), QFileInfo(QString::fromStdString(dir.path())));
         auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
         ASSERT_NE(types, nullptr);
         EXPECT_EQ(types->itemText(0), "Reelbook Files (*.rbf)");  // the description as it stands
         EXPECT_EQ(types->currentIndex(), 1);
         // Entry 2 is the third pair, which is why the result reports filter index 3.
         dialog->selectNameFilter(dialog->nameFilters().at(2));
         // "*.*" lists names without a dot too.
         EXPECT_EQ(dialog->findChild<QFileSystemModel*>()->nameFilters(), QStringList{"*"});
         // Neither "missing" nor "missing.rbf" exists, so accepting brings up a box and leaves the
         // dialog open. The second step closes the box, and the third types a name that does exist
         // once its extension is added.
         typeAndAccept("missing")(window);
       },
       answerBox("File not found", QMessageBox::Ok), typeAndAccept("cat")});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->path, dir.file("cat.rbf"));
  EXPECT_EQ(result->filterIndex, 3);
}

// The question is about the file the name with its extension names.
TEST_F(FileDialogTest, SaveAsksBeforeReplacingAndCancelGivesNothing) {
  TempDir dir;
  // This is the one file in the directory, so only the name "old" can lead to the question about
  // replacing.
  writeText(dir.file("old.rbf"), "x");
  FileDialogRequest request;
  request.save = true;
  request.filter = "Reelbook Files (*.rbf)|*.rbf|";
  request.defaultExtension = ".rbf";
  request.initialDirectory = dir.path();
  request.initialFileName = "proposed.rbf";
  auto result = runAsUser(request, {[](QWidget& window) {
                                      auto* edit = window.findChild<QLineEdit*>("fileNameEdit");
                                      ASSERT_NE(edit, nullptr);
                                      EXPECT_EQ(edit->text(), "proposed.rbf");
                                      // typeAndAccept returns a step, which is run at once on the
                                      // same window; a separate step would wait for another window
                                      // to come up. No file has this name, so no question follows.
                                      typeAndAccept("live 1977")(window);
                                    }});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->path, dir.file("live 1977.rbf"));
  EXPECT_EQ(result->filterIndex, 1);

  // Answering No returns to the file dialog, where the name is typed again and then confirmed with
  // Yes, four steps in all. The typed name is "old", yet the box must speak of "old.rbf".
  result = runAsUser(request, {typeAndAccept("old"), answerBox("old.rbf already exists", QMessageBox::No),
                               typeAndAccept("old"), answerBox("old.rbf", QMessageBox::Yes)});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->path, dir.file("old.rbf"));

  // Rejecting is what Cancel does; the result is then empty, although a file name was proposed.
  result = runAsUser(request, {[](QWidget& window) { static_cast<QDialog&>(window).reject(); }});
  EXPECT_FALSE(result);
}

}  // namespace
