// The application object and its message loop.
//
// One TApplication wraps the process's Qt application. When one exists already
// (a test made it with plat::ensureTestApplication), TApplication uses it and
// leaves it alive when it goes.
#pragma once

#include <memory>

class TApplication {
 public:
  // The name is Windows-1252; argc/argv are the program's, as main() got them.
  explicit TApplication(const char* name = nullptr);
  TApplication(const char* name, int argc, char** argv);
  virtual ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  const char* GetName() const;

  // Runs the message loop until the application quits; returns the exit code.
  virtual int Run();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

namespace plat {

// Creates the process's application object once, on the offscreen platform
// unless QT_QPA_PLATFORM names another. Tests call it before making windows.
void ensureTestApplication();

}  // namespace plat
