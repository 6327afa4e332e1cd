// Runs code with the process's file size limit lowered: writes past it fail
// for root too (SIGXFSZ is ignored meanwhile, so the write reports EFBIG),
// which is how tests make a new file fail halfway for real. The program
// ignores the signal itself from its start (TApplication); the program tests
// check that without this helper.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace plat::testing {

template <typename Run>
auto withFileSizeLimit(rlim_t limit, Run run) -> decltype(run()) {
  struct Restore {
    struct rlimit saved {};
    void (*handler)(int) = nullptr;
    ~Restore() {
      ::setrlimit(RLIMIT_FSIZE, &saved);
      std::signal(SIGXFSZ, handler);
    }
  } restore;
  ::getrlimit(RLIMIT_FSIZE, &restore.saved);
  restore.handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = restore.saved;
  small.rlim_cur = limit;
  ::setrlimit(RLIMIT_FSIZE, &small);
  return run();
}

}  // namespace plat::testing
