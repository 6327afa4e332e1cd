// The application object.
#include "platform/gui/application.h"

#include <QApplication>

#include <vector>

#include "platform/core/file.h"
#include "platform/core/text1252.h"
#include "platform/gui/frame.h"

struct TApplication::Impl {
  std::string name;
  // QApplication keeps references to argc and argv for its whole life.
  int argc = 0;
  std::vector<std::string> args;
  std::vector<char*> argv;
  std::unique_ptr<QApplication> owned;
  std::unique_ptr<TFrameWindow> mainWindow;
};

TApplication::TApplication(const char* name) : TApplication(name, 0, nullptr) {}

TApplication::TApplication(const char* name, int argc, char** argv)
    : nCmdShow(SW_SHOWNORMAL), impl_(std::make_unique<Impl>()) {
  // From the first write on, a crossed file size limit fails the write.
  plat::ignoreFileSizeSignal();
  impl_->name = name ? name : "";
  if (!QApplication::instance()) {
    for (int i = 0; i < argc && argv && argv[i]; ++i) impl_->args.emplace_back(argv[i]);
    if (impl_->args.empty()) impl_->args.emplace_back(impl_->name.empty() ? "reelbook" : impl_->name);
    for (std::string& a : impl_->args) impl_->argv.push_back(a.data());
    impl_->argv.push_back(nullptr);
    impl_->argc = static_cast<int>(impl_->args.size());
    impl_->owned = std::make_unique<QApplication>(impl_->argc, impl_->argv.data());
  }
  if (!impl_->name.empty())
    QCoreApplication::setApplicationName(QString::fromStdString(plat::cp1252ToUtf8(impl_->name)));
}

TApplication::~TApplication() {
  // The frame goes before the Qt application it lives in.
  impl_->mainWindow.reset();
}

const char* TApplication::GetName() const { return impl_->name.c_str(); }

int TApplication::Run() {
  InitApplication();
  InitInstance();
  const int result = QApplication::exec();
  impl_->mainWindow.reset();
  return result;
}

void TApplication::SetMainWindow(TFrameWindow* window) {
  if (window == impl_->mainWindow.get()) return;
  impl_->mainWindow.reset(window);
  if (!window) return;
  // Dialogs hidden or closed must not end the program, only the main window.
  QApplication::setQuitOnLastWindowClosed(false);
  window->SetCloseHandler([window] {
    window->Show(SW_HIDE);
    QCoreApplication::exit(0);
  });
}

TFrameWindow* TApplication::GetMainWindow() const { return impl_->mainWindow.get(); }

void TApplication::InitApplication() {}

void TApplication::InitInstance() {
  InitMainWindow();
  if (TFrameWindow* window = impl_->mainWindow.get()) {
    window->Create();
    window->Show(nCmdShow);
  }
}

void TApplication::InitMainWindow() {}
