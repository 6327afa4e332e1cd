// Stands in for the desktop's opener while it lives: the help pages a test
// opens are recorded, and no browser starts.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/help.h"

namespace plat::testing {

class HelpOpenerRecorder {
 public:
  HelpOpenerRecorder()
      : previous_(plat::setHelpOpener([this](const std::vector<std::string>& argv) {
          pages.push_back(argv.size() == 2 ? argv[1] : std::string());
          return true;
        })) {}
  ~HelpOpenerRecorder() { plat::setHelpOpener(previous_); }
  HelpOpenerRecorder(const HelpOpenerRecorder&) = delete;
  HelpOpenerRecorder& operator=(const HelpOpenerRecorder&) = delete;

  // The page of each call, in order.
  std::vector<std::string> pages;

 private:
  plat::HelpOpener previous_;
};

}  // namespace plat::testing
