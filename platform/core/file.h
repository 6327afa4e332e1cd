// File access by path, with the open/read/write/seek semantics of the old
// system's file services.
//
// A file without any write permission bit counts as read-only, as a file with
// the old read-only attribute did: opening it for writing fails even for root.
//
// AtomicFileWriter is how whole files are rewritten: the new contents go to a
// temporary file beside the target, which is flushed to disk, checked for its
// size and renamed over the target. An interruption at any point leaves either
// the old file or the new one, never a mix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

enum class FileMode {
  Read,       // existing file, read only
  ReadWrite,  // existing file, read and write
  Create,     // create, or truncate an existing file to length 0; read and write
};

class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;

  bool open(const std::string& path, FileMode mode);
  bool isOpen() const { return fd_ >= 0; }
  // The file's length in bytes, -1 when not open.
  std::int64_t size() const;
  // Positions from the start of the file; a position past the end is allowed.
  bool seek(std::int64_t offset);
  // Reads or writes up to n bytes at the current position; returns the number
  // of bytes done (less than n at the end of the file or on error), -1 when
  // nothing could be done because of an error.
  std::int64_t read(void* buffer, std::size_t n);
  std::int64_t write(const void* buffer, std::size_t n);
  // Reads as read does, at offset, in one call and without moving the
  // position: for passes that read records in any order.
  std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t n);
  bool truncate(std::int64_t length);
  bool sync();
  // Takes an exclusive advisory lock on the whole file, so that programs that
  // append to one file take turns. Waits up to timeoutMs for another holder to
  // let go; false (errno EWOULDBLOCK) when it does not. Closing ends the lock.
  // Two File objects on one file exclude each other even in one process.
  bool lockExclusive(int timeoutMs = 5000);
  // Closes the file; false when the system reports an error on close.
  bool close();

 private:
  int fd_ = -1;
};

bool fileExists(const std::string& path);
// True for a file that exists and has no write permission bit.
bool isReadOnlyFile(const std::string& path);
// Length of a file, -1 when it cannot be examined.
std::int64_t fileLength(const std::string& path);
// 0 when the file can be opened for reading and writing, else the system's
// error number for why not (EACCES for a read-only file, ENOENT for a missing one).
int writeAccessError(const std::string& path);

class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter();  // abandons an uncommitted temporary
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Starts a new file that will replace `target`.
  bool open(const std::string& target);
  bool write(const void* buffer, std::size_t n);
  std::int64_t written() const { return written_; }
  // Flushes, checks that the file holds every byte written, and renames it over
  // the target. False (and the target untouched) on any failure.
  bool commit();
  // Removes the temporary; the target stays as it was.
  void abort();

 private:
  File file_;
  std::string target_;
  std::string temp_;
  std::int64_t written_ = 0;
  bool failed_ = false;
};

}  // namespace plat
