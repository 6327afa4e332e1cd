// File access by path, with the open/read/write/seek semantics of the old
// system's file services.
//
// A file without any write permission bit counts as read-only, as a file with
// the old read-only attribute did: opening it for writing fails even for root.
//
// AtomicFileWriter is how whole files are rewritten: the new contents go to a
// temporary file beside the target, which is flushed to disk, checked for its
// size and renamed over the target. An interruption at any point leaves either
// the old file or the new one, never a mix, and no temporary behind
// (platform/core/tempfile.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/tempfile.h"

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
  // Writes a record over the bytes at offset (or behind the end) in one
  // call. When the system cuts it short (a full disk, the file size limit),
  // the bytes it reached get their old values back and a file it made longer
  // gets its old length, so the file holds the old record or the new one,
  // never a mix. True when all n bytes are written; else errno says why.
  bool replaceAt(std::int64_t offset, const void* buffer, std::size_t n);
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

  // Starts a new file that will replace `target`, after removing what
  // interrupted rewrites of `target` left beside it.
  bool open(const std::string& target);
  // The same, with exactly these permission bits rather than the target's.
  bool open(const std::string& target, unsigned mode);
  bool write(const void* buffer, std::size_t n);
  std::int64_t written() const { return written_; }
  // Flushes, checks that the file holds every byte written, and renames it over
  // the target. False (and the target untouched) on any failure.
  bool commit();
  // Removes the temporary; the target stays as it was.
  void abort();

 private:
  bool openWithMode(const std::string& target, int mode);  // mode -1: the target's

  File file_;
  std::string target_;
  RewriteTemporary temp_;
  std::int64_t written_ = 0;
  bool failed_ = false;
};

// The process does not die of SIGXFSZ: a write past the file size limit
// fails with EFBIG like any other refused write and gets its message. Called
// once at program start (TApplication); programs started from here get the
// default back.
void ignoreFileSizeSignal();

// Test-only faults: one call of the file writing above fails as the system
// would make it fail, so that a test can interrupt a rewrite at each of its
// steps. Nothing fails unless a test arms a fault; the counts run from the
// last clearFileFaults().
namespace faults {

enum class FilePoint {
  Write,   // File::write (AtomicFileWriter::write goes through it)
  Sync,    // File::sync, the flush of AtomicFileWriter::commit
  Rename,  // the rename of AtomicFileWriter::commit
};

// The nth call at point from now (1 = the next one) fails with error. A
// failing write of more than one byte writes the first half of its bytes
// before it fails, as a write cut short by a full disk does.
void failFileCall(FilePoint point, int nth, int error);
// Disarms every fault and restarts the counts.
void clearFileFaults();
// Calls made at point since the last clearFileFaults().
int fileCalls(FilePoint point);

}  // namespace faults

}  // namespace plat
