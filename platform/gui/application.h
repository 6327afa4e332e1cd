// The application object and its message loop.
//
// One TApplication wraps the process's Qt application. When one exists already
// (a test made it with plat::ensureTestApplication), TApplication uses it and
// leaves it alive when it goes.
//
// Run goes the old way: InitApplication, then InitInstance, which calls
// InitMainWindow (the program makes its frame there and hands it to
// SetMainWindow), creates the main window and shows it with nCmdShow; then
// the message loop runs until the main window has closed (its CanClose said
// yes) or someone ends the loop. The application deletes the main window
// when the loop ends. Closing or hiding other windows never ends the loop.
#pragma once

#include <memory>

class TFrameWindow;

class TApplication {
 public:
  // The name is Windows-1252; argc/argv are the program's, as main() got them.
  explicit TApplication(const char* name = nullptr);
  TApplication(const char* name, int argc, char** argv);
  virtual ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  const char* GetName() const;

  // See the top: returns the loop's exit code (0 when the main window closed).
  virtual int Run();

  // The main window, made with new; the application owns it from now on
  // and replaces (deletes) one it held before. Its close ends the loop.
  void SetMainWindow(TFrameWindow* window);
  TFrameWindow* GetMainWindow() const;

  int nCmdShow;  // how InitInstance shows the main window; SW_SHOWNORMAL

 protected:
  virtual void InitApplication();
  // Calls InitMainWindow, then creates and shows the main window (if any).
  virtual void InitInstance();
  // Makes the main window; the base makes none.
  virtual void InitMainWindow();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

namespace plat {

// Creates the process's application object once, on the offscreen platform
// unless QT_QPA_PLATFORM names another. Tests call it before making windows.
void ensureTestApplication();

}  // namespace plat
