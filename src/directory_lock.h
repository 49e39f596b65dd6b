// Locks on a directory, which the system holds for the process and releases
// when the lock goes or the process ends, however it ends, even by SIGKILL;
// no lock file is made. On POSIX systems they are flock(2) on the directory
// itself, on Windows named mutexes for the directory's full path.
//
// A run writes its files in its working directory under an exclusive lock,
// which it takes without waiting: it is refused while anything else holds
// the directory. The checker and the plot command read a run's files under
// a shared lock, which waits while a run is writing. Windows has no shared
// named lock, so there readers hold the lock alone, one after another, and
// mark that they hold it, so that a run they keep out can tell them from
// another run.
#pragma once

#include <filesystem>

enum class LockStatus {
  taken,
  heldByAnotherRun,
  heldByAReader,
  // The directory cannot be locked here, as on a file system without locks,
  // or cannot be opened; the caller goes on unguarded, as before there were
  // locks.
  unavailable,
};

class DirectoryLock {
 public:
  // A run's lock, taken without waiting and without allocating memory.
  static DirectoryLock forWriting(const char* dir);
  // A reader's, which waits while a run holds the directory.
  static DirectoryLock forReading(const std::filesystem::path& dir);
  // One writer's at a time of a directory of files that only readers of
  // runs write, as the checker writes reference/; it waits for the others.
  static DirectoryLock forReplacing(const std::filesystem::path& dir);

  DirectoryLock(DirectoryLock&& other) noexcept;
  DirectoryLock& operator=(DirectoryLock&&) = delete;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  // Releases the lock.
  ~DirectoryLock();

  LockStatus status() const { return status_; }

 private:
#ifdef _WIN32
  using Handle = void*;
  static constexpr Handle kNone = nullptr;
  Handle marker_ = kNone;  // a reader's mark that it holds the lock
#else
  using Handle = int;
  static constexpr Handle kNone = -1;
#endif
  DirectoryLock(LockStatus status, Handle held) : status_(status), held_(held) {}
  LockStatus status_;
  Handle held_;
};
