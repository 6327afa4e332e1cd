// File access by path on POSIX file descriptors.
#include "platform/core/file.h"

#include <cerrno>
#include <filesystem>
#include <cstdio>
#include <fcntl.h>
#include <libgen.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <utility>
#include <vector>

namespace plat {

// --- test-only faults ---------------------------------------------------------

namespace faults {
namespace {

// The state of one FilePoint. failAt holds an absolute call number, not a countdown, so an armed
// fault hits one call and later calls go ahead.
struct Point {
  std::atomic<int> calls{0};
  std::atomic<int> failAt{0};  // 0: nothing armed
  std::atomic<int> error{0};
};

// Indexed by the FilePoint value, so the size 3 must grow with that enum.
std::array<Point, 3>& points() {
  static std::array<Point, 3> all;
  return all;
}

// Counts the call; the error to fail it with, 0 when it goes ahead.
int injected(FilePoint point) {
  Point& p = points()[static_cast<std::size_t>(point)];
  // fetch_add returns the old count, so the first call is number 1 and a failAt of 0 matches no
  // call.
  const int call = p.calls.fetch_add(1) + 1;
  return p.failAt.load() == call ? p.error.load() : 0;
}

}  // namespace

void failFileCall(FilePoint point, int nth, int error) {
  Point& p = points()[static_cast<std::size_t>(point)];
  // Stored before failAt, so a call that finds itself armed also finds its error.
  p.error = error;
  // After 4 counted calls, nth 1 sets failAt to 5, the number the next call gets.
  p.failAt = p.calls.load() + nth;
}

void clearFileFaults() {
  for (Point& p : points()) {
    p.failAt = 0;
    p.calls = 0;
    p.error = 0;
  }
}

int fileCalls(FilePoint point) { return points()[static_cast<std::size_t>(point)].calls.load(); }

}  // namespace faults

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

File::~File() { close(); }

// The source is left with -1, so its destructor does not close the descriptor that moved here.
File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

File& File::operator=(File&& other) noexcept {
  // Without this test a self-move would close the file it is meant to keep.
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

bool File::open(const std::string& path, FileMode mode) {
  // Whatever was open before is gone even when this open fails.
  close();
  if (path.empty()) return false;
  int flags = O_CLOEXEC;
  switch (mode) {
    case FileMode::Read: flags |= O_RDONLY; break;
    case FileMode::ReadWrite: flags |= O_RDWR; break;
    case FileMode::Create: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
  }
  // Checked before the system call, because O_TRUNC would already have emptied the file. A missing
  // file does not count as read-only, so Create can still make it.
  if (mode != FileMode::Read && isReadOnlyFile(path)) {
    errno = EACCES;
    return false;
  }
  do {
    fd_ = ::open(path.c_str(), flags, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) return false;
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    // Picked before close(), which may overwrite errno.
    const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    close();
    errno = error;
    return false;
  }
  return true;
}

std::int64_t File::size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

std::int64_t File::readAt(std::int64_t offset, void* buffer, std::size_t n) {
  if (fd_ < 0 || offset < 0) return -1;
  auto* p = static_cast<char*>(buffer);
  std::size_t done = 0;
  // pread may deliver fewer bytes than asked, so the loop runs until n bytes, the end of the file
  // or an error. Bytes already read win over a later error: the caller then gets the short count,
  // not -1.
  while (done < n) {
    const auto at = static_cast<off_t>(offset + static_cast<std::int64_t>(done));
    ssize_t r = ::pread(fd_, p + done, n - done, at);
    if (r < 0) {
      if (errno == EINTR) continue;
      return done ? static_cast<std::int64_t>(done) : -1;
    }
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  return static_cast<std::int64_t>(done);
}

bool File::seek(std::int64_t offset) {
  return fd_ >= 0 && offset >= 0 && ::lseek(fd_, offset, SEEK_SET) == offset;
}

std::int64_t File::read(void* buffer, std::size_t n) {
  if (fd_ < 0) return -1;
  auto* p = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < n) {
    ssize_t r = ::read(fd_, p + done, n - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      return done ? static_cast<std::int64_t>(done) : -1;
    }
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  return static_cast<std::int64_t>(done);
}

std::int64_t File::write(const void* buffer, std::size_t n) {
  if (fd_ < 0) return -1;
  // Each call on an open file counts once, however many system writes it takes; the restoring
  // write in replaceAt counts too.
  const int fault = faults::injected(faults::FilePoint::Write);
  const auto* p = static_cast<const char*>(buffer);
  // With a fault armed, n = 5 writes 2 bytes and returns 2; n = 1 writes nothing and returns -1.
  const std::size_t allowed = fault ? n / 2 : n;
  std::size_t done = 0;
  while (done < allowed) {
    ssize_t w = ::write(fd_, p + done, allowed - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      return done ? static_cast<std::int64_t>(done) : -1;
    }
    if (w == 0) break;
    done += static_cast<std::size_t>(w);
  }
  if (fault) {
    errno = fault;
    return done ? static_cast<std::int64_t>(done) : -1;
  }
  return static_cast<std::int64_t>(done);
}

// Saves the old bytes under the record first, then writes, and undoes a short write from that
// copy. It moves the file position.
bool File::replaceAt(std::int64_t offset, const void* buffer, std::size_t n) {
  const std::int64_t length = size();
  if (length < 0 || offset < 0) return false;
  const auto want = static_cast<std::int64_t>(n);
  // Only bytes inside the file have old values: length 100, offset 90 and n = 32 save 10 bytes,
  // and an offset of 100 or more saves none.
  std::vector<char> old(static_cast<std::size_t>(offset < length ? std::min(length - offset, want) : 0));
  if (!old.empty() && readAt(offset, old.data(), old.size()) != static_cast<std::int64_t>(old.size()))
    return false;
  if (!seek(offset)) return false;
  const std::int64_t done = write(buffer, n);
  if (done == want) return true;
  // Kept now because the undo steps below can change errno.
  const int error = errno ? errno : EIO;
  // Only what the write reached has changed.
  const std::int64_t changed = std::min<std::int64_t>(done, static_cast<std::int64_t>(old.size()));
  // If 16 of those 32 bytes were written, the 10 saved ones go back here and the truncate below
  // drops the 6 beyond 100. When nothing was written, done is -1 and this step is skipped.
  if (changed > 0 && seek(offset)) write(old.data(), static_cast<std::size_t>(changed));
  if (offset + want > length) truncate(length);
  errno = error;
  return false;
}

bool File::truncate(std::int64_t length) { return fd_ >= 0 && ::ftruncate(fd_, length) == 0; }

bool File::sync() {
  if (fd_ < 0) return false;
  if (const int fault = faults::injected(faults::FilePoint::Sync)) {
    errno = fault;
    return false;
  }
  return ::fsync(fd_) == 0;
}

bool File::lockExclusive(int timeoutMs) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  // flock, not fcntl: an fcntl lock belongs to the process and ends when any
  // descriptor of the file closes, so one program's two handles would not
  // exclude each other.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // flock has no timeout of its own, so the lock is polled every 5 ms. The deadline is tested
  // after an attempt, so a timeout of 0 still tries once.
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return false;
    if (std::chrono::steady_clock::now() >= deadline) {
      errno = EWOULDBLOCK;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool File::close() {
  if (fd_ < 0) return true;
  int r = ::close(fd_);
  // Cleared even when close reports an error: Linux has released the number by then, and a second
  // close could hit a file opened since.
  fd_ = -1;
  return r == 0;
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isReadOnlyFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

std::int64_t fileLength(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  return st.st_size;
}

int writeAccessError(const std::string& path) {
  File file;
  // open() refuses an empty path without setting errno; clearing it first keeps a stale error from
  // being returned, and EACCES stands in.
  errno = 0;
  // ReadWrite neither creates nor truncates, so the probe leaves the contents alone.
  if (file.open(path, FileMode::ReadWrite)) return 0;
  return errno ? errno : EACCES;
}

// --- AtomicFileWriter -------------------------------------------------------

AtomicFileWriter::~AtomicFileWriter() { abort(); }

bool AtomicFileWriter::open(const std::string& target) { return openWithMode(target, -1); }

bool AtomicFileWriter::open(const std::string& target, unsigned mode) {
  // The mask keeps the value from ever being -1, which asks for the target's own mode.
  return openWithMode(target, static_cast<int>(mode & 07777));
}

bool AtomicFileWriter::openWithMode(const std::string& target, int mode) {
  abort();
  // Through a symbolic link the file it names is replaced, not the link.
  target_ = target;
  std::error_code ec;
  if (std::filesystem::is_symlink(target, ec)) {
    auto resolved = std::filesystem::weakly_canonical(target, ec);
    if (!ec) target_ = resolved.string();
  }
  written_ = 0;
  failed_ = false;
  // Runs after the link is resolved, so the clean-up and the new temporary both work from the real
  // file's path.
  removeRewriteLeftovers(target_);
  return openRewriteTemporary(target_, temp_, file_, mode);
}

bool AtomicFileWriter::write(const void* buffer, std::size_t n) {
  if (failed_ || !file_.isOpen()) return false;
  if (file_.write(buffer, n) != static_cast<std::int64_t>(n)) {
    // A short write leaves a gap in the contents, so the failure sticks: later writes are refused
    // and commit() aborts.
    failed_ = true;
    return false;
  }
  written_ += static_cast<std::int64_t>(n);
  return true;
}

bool AtomicFileWriter::commit() {
  if (failed_ || !file_.isOpen()) {
    abort();
    return false;
  }
  // Both checks need the open descriptor; size() gives -1 once the file is closed.
  bool ok = file_.sync() && file_.size() == written_;
  // close() stands first so that it runs even when ok is already false.
  ok = file_.close() && ok;
  // An unnamed new file gets its name only now: a crash before here leaves nothing.
  if (ok) ok = nameRewriteTemporary(target_, temp_);
  if (ok) {
    if (const int fault = faults::injected(faults::FilePoint::Rename)) {
      errno = fault;
      ok = false;
    } else {
      ok = ::rename(temp_.name.c_str(), target_.c_str()) == 0;
    }
  }
  if (!ok) {
    abort();
    return false;
  }
  // The rename used up this name, so it is cleared before the clean-up gets temp_.
  temp_.name.clear();
  discardRewriteTemporary(temp_);
  // Make the rename itself durable.
  std::vector<char> dir(target_.begin(), target_.end());
  // dirname takes a C string and may modify it, hence the terminated copy instead of target_
  // itself.
  dir.push_back('\0');
  int dfd = ::open(::dirname(dir.data()), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A directory that cannot be opened or flushed is no failure, since the target is already
  // replaced.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

void AtomicFileWriter::abort() {
  // The caller reports the error of the call that failed, not of the clean-up.
  const int error = errno;
  // Does nothing when no file is open, so commit() can abort after its own close.
  file_.close();
  discardRewriteTemporary(temp_);
  errno = error;
}

}  // namespace plat
