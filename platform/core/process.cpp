// Starting a detached program: fork twice, exec, and report exec's failure
// back through a close-on-exec pipe.
#include "platform/core/process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plat {

namespace {

// The files to try for argv[0], in order; made before fork, because the
// child may only make async-signal-safe calls (no allocation, no execvp).
std::vector<std::string> candidates(const std::string& name) {
  if (name.find('/') != std::string::npos) return {name};
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "/bin:/usr/bin";
  std::vector<std::string> files;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    files.push_back(dir.empty() ? name : dir + "/" + name);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return files;
}

[[noreturn]] void reportAndExit(int fd, int code) {
  // Nothing more can be done about a failed write here; the parent then sees
  // an empty pipe from a process that did not exit cleanly.
  [[maybe_unused]] ssize_t n = ::write(fd, &code, sizeof code);
  ::_exit(127);
}

// The program's process: try each candidate as execvp would, without its
// fallback to the shell. Returns only by _exit.
[[noreturn]] void execute(const std::vector<const char*>& files, char* const* args, int fd) {
  bool denied = false;
  for (const char* file : files) {
    ::execv(file, args);
    switch (errno) {
      case EACCES:
        denied = true;
        break;
      case ENOENT:
      case ENOTDIR:
      case ESTALE:
      case ENODEV:
      case ETIMEDOUT:
        break;
      default:  // found, but it cannot run (ENOEXEC, E2BIG, ENOMEM ...)
        reportAndExit(fd, errno);
    }
  }
  reportAndExit(fd, denied ? EACCES : ENOENT);
}

bool fail(int* error, int code) {
  if (error) *error = code;
  return false;
}

}  // namespace

bool startProgram(const std::vector<std::string>& argv, int* error) {
  if (argv.empty()) return fail(error, EINVAL);
  if (argv[0].empty()) return fail(error, ENOENT);

  const std::vector<std::string> files = candidates(argv[0]);
  std::vector<const char*> filePointers;
  for (const std::string& f : files) filePointers.push_back(f.c_str());
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return fail(error, errno);

  const pid_t child = ::fork();
  if (child < 0) {
    const int code = errno;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return fail(error, code);
  }
  if (child == 0) {
    // The intermediate child: a session of its own, so the terminal's signals
    // for the caller do not reach the program, and neither the caller's
    // blocked signals nor its ignored SIGPIPE and SIGXFSZ stay so in it. It exits at
    // once; the program, orphaned, is reaped by init.
    ::close(pipeFds[0]);
    ::setsid();
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGXFSZ, SIG_DFL);
    const pid_t program = ::fork();
    if (program < 0) reportAndExit(pipeFds[1], errno);
    if (program > 0) ::_exit(0);
    execute(filePointers, args.data(), pipeFds[1]);
  }

  ::close(pipeFds[1]);
  // The pipe closes unread when exec succeeded; otherwise it carries errno.
  int code = 0;
  ssize_t got;
  do {
    got = ::read(pipeFds[0], &code, sizeof code);
  } while (got < 0 && errno == EINTR);
  ::close(pipeFds[0]);
  // Reap the intermediate child (ECHILD: the process ignores SIGCHLD and the
  // system reaped it already).
  int status = 0;
  pid_t reaped;
  do {
    reaped = ::waitpid(child, &status, 0);
  } while (reaped < 0 && errno == EINTR);
  if (got == static_cast<ssize_t>(sizeof code)) return fail(error, code);
  const bool cleanExit = reaped < 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
  if (got != 0 || !cleanExit) return fail(error, EIO);
  if (error) *error = 0;
  return true;
}

}  // namespace plat
