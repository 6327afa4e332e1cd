// A scripted answer for the message boxes a test expects.
//
//   plat::testing::MessageBoxScript boxes;
//   boxes.expect("Save changes", IDYES).expect("Reelbook Error", IDOK);
//
// Boxes must come in the order expected; each expectation matches a box whose
// text or caption contains its substring. A box nobody expected fails the test
// and is answered IDCANCEL; expectations still unused when the script goes out
// of scope fail the test too. The script restores the responder it replaced.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>

#include "platform/gui/msgbox.h"

namespace plat::testing {

class MessageBoxScript {
 public:
  MessageBoxScript() {
    previous_ = setMessageBoxResponder([this](const MessageBoxRequest& box) { return answer(box); });
  }
  ~MessageBoxScript() {
    setMessageBoxResponder(std::move(previous_));
    for (const Expected& e : expected_)
      ADD_FAILURE() << "Expected message box did not appear: \"" << e.match << "\"";
  }
  MessageBoxScript(const MessageBoxScript&) = delete;
  MessageBoxScript& operator=(const MessageBoxScript&) = delete;

  MessageBoxScript& expect(std::string textOrCaption, int answer) {
    expected_.push_back({std::move(textOrCaption), answer});
    return *this;
  }

 private:
  struct Expected {
    std::string match;
    int answer;
  };

  int answer(const MessageBoxRequest& box) {
    if (!expected_.empty()) {
      const Expected& next = expected_.front();
      if (box.text.find(next.match) != std::string::npos ||
          box.caption.find(next.match) != std::string::npos) {
        const int result = next.answer;
        expected_.pop_front();
        return result;
      }
    }
    ADD_FAILURE() << "Unexpected message box: \"" << box.text << "\" (caption \"" << box.caption
                  << "\")"
                  << (expected_.empty() ? std::string()
                                        : "; expected next: \"" + expected_.front().match + "\"");
    return IDCANCEL;
  }

  std::deque<Expected> expected_;
  MessageBoxResponder previous_;
};

}  // namespace plat::testing
