// The application object.
#include "platform/gui/application.h"

#include <QApplication>

#include <vector>

#include "platform/core/text1252.h"

struct TApplication::Impl {
  std::string name;
  // QApplication keeps references to argc and argv for its whole life.
  int argc = 0;
  std::vector<std::string> args;
  std::vector<char*> argv;
  std::unique_ptr<QApplication> owned;
};

TApplication::TApplication(const char* name) : TApplication(name, 0, nullptr) {}

TApplication::TApplication(const char* name, int argc, char** argv) : impl_(std::make_unique<Impl>()) {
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

TApplication::~TApplication() = default;

const char* TApplication::GetName() const { return impl_->name.c_str(); }

int TApplication::Run() { return QApplication::exec(); }
