// Rewrite temporaries on POSIX: O_TMPFILE linked through /proc/self/fd at the
// commit, mkostemp where either is missing.
#include "platform/core/tempfile.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include "platform/core/file.h"

namespace plat {

namespace {

constexpr char kMarker[] = ".new-";
constexpr std::size_t kMarkerLength = sizeof kMarker - 1;
constexpr std::size_t kRandomLength = 6;

std::atomic<bool> unnamedAllowed{true};

bool isNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string directoryOf(const std::string& path) {
  std::string dir = std::filesystem::path(path).parent_path().string();
  return dir.empty() ? "." : dir;
}

// The path through which a descriptor's file can be opened again or linked.
std::string descriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// The permissions the new file gets: those of the file it replaces, else the
// ones a file made now would have.
mode_t modeFor(const std::string& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Six letters or digits, different on every call and in every process.
std::string randomPart() {
  static std::atomic<std::uint64_t> counter{0};
  std::uint64_t x = static_cast<std::uint64_t>(
                        std::chrono::steady_clock::now().time_since_epoch().count()) ^
                    (static_cast<std::uint64_t>(::getpid()) << 32) ^
                    (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
  // splitmix64's finaliser spreads the bits.
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string part;
  for (std::size_t i = 0; i < kRandomLength; ++i) {
    part += kAlphabet[x % (sizeof kAlphabet - 1)];
    x /= sizeof kAlphabet - 1;
  }
  return part;
}

// The resolved target: temporaries live beside the file a link names.
std::string resolved(const std::string& target) {
  std::error_code ec;
  if (std::filesystem::is_symlink(target, ec)) {
    auto real = std::filesystem::weakly_canonical(target, ec);
    if (!ec) return real.string();
  }
  return target;
}

}  // namespace

bool openRewriteTemporary(const std::string& target, RewriteTemporary& temp, File& writer, int mode) {
  discardRewriteTemporary(temp);
  const mode_t before = mode < 0 ? modeFor(target) : 0600;
  // Bits asked for are set once the file is open: without a write bit the
  // open would be refused.
  auto finish = [&](int fd) {
    if (mode >= 0 && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) {
      const int error = errno;
      writer.close();
      if (!temp.name.empty()) ::unlink(temp.name.c_str());
      temp.name.clear();
      ::close(fd);
      errno = error;
      return false;
    }
    temp.fd = fd;
    return true;
  };
  if (unnamedAllowed) {
    int fd = ::open(directoryOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::fchmod(fd, before);
      if (writer.open(descriptorPath(fd), FileMode::ReadWrite)) {
        // Nobody else can reach the file yet; the lock goes with its inode
        // to the name it gets at the commit.
        ::flock(fd, LOCK_EX | LOCK_NB);
        return finish(fd);
      }
      const int error = errno;
      ::close(fd);
      // A read-only target; a named temporary would be refused the same way.
      if (error == EACCES) {
        errno = error;
        return false;
      }
      // Otherwise /proc is missing: the named way needs neither.
    }
  }

  std::string name = target + kMarker + "XXXXXX";
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return false;
  ::flock(fd, LOCK_EX | LOCK_NB);
  ::fchmod(fd, before);
  if (!writer.open(name, FileMode::ReadWrite)) {
    const int error = errno;
    ::unlink(name.c_str());
    ::close(fd);
    errno = error;
    return false;
  }
  temp.name = name;
  return finish(fd);
}

bool nameRewriteTemporary(const std::string& target, RewriteTemporary& temp) {
  if (!temp.name.empty()) return true;
  if (temp.fd < 0) {
    errno = EBADF;
    return false;
  }
  const std::string source = descriptorPath(temp.fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = target + kMarker + randomPart();
    if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temp.name = std::move(name);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
}

void discardRewriteTemporary(RewriteTemporary& temp) {
  // The name goes first: while the lock is held nobody else removes it.
  if (!temp.name.empty()) ::unlink(temp.name.c_str());
  temp.name.clear();
  if (temp.fd >= 0) ::close(temp.fd);
  temp.fd = -1;
}

bool isRewriteTemporaryName(const std::string& targetName, const std::string& name) {
  if (targetName.empty() || name.size() != targetName.size() + kMarkerLength + kRandomLength)
    return false;
  if (name.compare(0, targetName.size(), targetName) != 0 ||
      name.compare(targetName.size(), kMarkerLength, kMarker) != 0)
    return false;
  for (std::size_t i = targetName.size() + kMarkerLength; i < name.size(); ++i)
    if (!isNameCharacter(name[i])) return false;
  return true;
}

int removeRewriteLeftovers(const std::string& target) {
  const std::filesystem::path real(resolved(target));
  const std::string targetName = real.filename().string();
  const std::string dir = directoryOf(real.string());
  int removed = 0;
  std::error_code ec;
  std::filesystem::directory_iterator entries(dir, ec), end;
  for (; !ec && entries != end; entries.increment(ec)) {
    const std::string name = entries->path().filename().string();
    if (!isRewriteTemporaryName(targetName, name)) continue;
    const std::string path = entries->path().string();
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid())
      continue;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // A rewrite that is still running holds its lock.
    struct stat opened {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
        opened.st_dev == named.st_dev && opened.st_ino == named.st_ino &&
        ::unlink(path.c_str()) == 0)
      ++removed;
    ::close(fd);
  }
  return removed;
}

void setUnnamedTemporariesForTesting(bool allowed) { unnamedAllowed = allowed; }

}  // namespace plat
