/*
 * Takes a directory's lock at once or after a wait, and ties its release to the returned object's
 * destructor. Two implementations of the same members follow, chosen by _WIN32: named mutexes
 * found through a hash of the path, and flock on a descriptor of the directory. Each factory puts
 * the outcome in a LockStatus and passes it with the handle to the private constructor. Callers
 * must therefore look at status(), since failure gives an object holding kNone instead of an
 * exception.
 */
#include "directory_lock.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <string>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace fs = std::filesystem;

#ifdef _WIN32

namespace {

// A mutex name may not hold a backslash and is limited in length, so it is
// made of a hash of the directory's full path as the system spells it, in
// upper case: one directory has one name of each kind.
bool mutexName(const fs::path& dir, const wchar_t* kind, wchar_t (&name)[80]) {
  std::wstring path(32768, L'\0');
  // On success the length excludes the terminating null; for a buffer too small it is the size
  // needed, so 32768 or more means failure.
  const DWORD length = ::GetFullPathNameW(dir.c_str(), 32768, path.data(), nullptr);
  if (length == 0 || length >= 32768) return false;
  ::CharUpperBuffW(path.data(), length);
  std::uint64_t hash = 14695981039346656037u;  // FNV-1a
  for (DWORD i = 0; i < length; ++i) {
    hash = (hash ^ static_cast<std::uint16_t>(path[i])) * 1099511628211u;
  }
  // The longest name, with kind "replace", is 15 + 7 + 1 + 16 = 39 characters, well within 80.
  std::swprintf(name, 80, L"Local\\twostars-%ls-%016llx", kind,
                static_cast<unsigned long long>(hash));
  return true;
}

// The directory's mutex, held once the wait ends; nullptr when it is not
// held, with status telling why.
HANDLE take(const fs::path& dir, const wchar_t* kind, DWORD wait, LockStatus& status) {
  wchar_t name[80];
  status = LockStatus::unavailable;
  if (!mutexName(dir, kind, name)) return nullptr;
  // FALSE leaves the mutex unowned even when this call creates it, so ownership comes from the
  // wait alone.
  const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, name);
  if (mutex == nullptr) return nullptr;
  switch (::WaitForSingleObject(mutex, wait)) {
    case WAIT_OBJECT_0:
    // An owner that ended without releasing still passes ownership on, so this counts as taken.
    case WAIT_ABANDONED:
      status = LockStatus::taken;
      return mutex;
    case WAIT_TIMEOUT:
      status = LockStatus::heldByAnotherRun;
      break;
    default:
      break;
  }
  ::CloseHandle(mutex);
  return nullptr;
}

// Nobody waits on the marker: its existence is the signal, and it lasts while some handle to it is
// open.
bool markerExists(const fs::path& dir) {
  wchar_t name[80];
  if (!mutexName(dir, L"reader", name)) return false;
  const HANDLE marker = ::OpenMutexW(SYNCHRONIZE, FALSE, name);
  if (marker == nullptr) return false;
  ::CloseHandle(marker);
  return true;
}

}  // namespace

DirectoryLock DirectoryLock::forWriting(const char* dir) {
  LockStatus status;
  const HANDLE held = take(dir, L"run", 0, status);
  if (status == LockStatus::heldByAnotherRun && markerExists(dir)) {
    status = LockStatus::heldByAReader;
  }
  return DirectoryLock(status, held);
}

DirectoryLock DirectoryLock::forReading(const fs::path& dir) {
  LockStatus status;
  const HANDLE held = take(dir, L"run", INFINITE, status);
  DirectoryLock lock(status, held);
  wchar_t name[80];
  if (status == LockStatus::taken && mutexName(dir, L"reader", name)) {
    // Made only once the run mutex is held; if this fails, the lock still counts as taken.
    lock.marker_ = ::CreateMutexW(nullptr, FALSE, name);
  }
  return lock;
}

DirectoryLock DirectoryLock::forReplacing(const fs::path& dir) {
  LockStatus status;
  const HANDLE held = take(dir, L"replace", INFINITE, status);
  return DirectoryLock(status, held);
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept
    : marker_(other.marker_), status_(other.status_), held_(other.held_) {
  // Emptied so that the source's destructor releases nothing.
  other.marker_ = kNone;
  other.held_ = kNone;
}

DirectoryLock::~DirectoryLock() {
  // The marker goes first, while the mutex still keeps others out, so that it cannot outlast this
  // reader's hold. The mutex must be released by the thread that took it.
  if (marker_ != kNone) ::CloseHandle(marker_);
  if (held_ != kNone) {
    ::ReleaseMutex(held_);
    ::CloseHandle(held_);
  }
}

#else

namespace {

// O_CLOEXEC keeps a program started by exec from inheriting the descriptor, which would prolong
// the lock.
int openDirectory(const char* dir) { return ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

// Waits for the lock of the given kind, resuming after a signal.
int waitFor(const fs::path& dir, int kind, LockStatus& status) {
  status = LockStatus::unavailable;
  const int fd = openDirectory(dir.c_str());
  if (fd < 0) return fd;
  int result;
  do {
    result = ::flock(fd, kind);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    ::close(fd);
    return -1;
  }
  status = LockStatus::taken;
  return fd;
}

}  // namespace

DirectoryLock DirectoryLock::forWriting(const char* dir) {
  const int fd = openDirectory(dir);
  if (fd < 0) return DirectoryLock(LockStatus::unavailable, kNone);
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return DirectoryLock(LockStatus::taken, fd);
  LockStatus status = LockStatus::unavailable;
  // With a reader's LOCK_SH in place, LOCK_EX fails but this LOCK_SH succeeds; closing the
  // descriptor drops that trial lock.
  if (errno == EWOULDBLOCK) {
    // Readers hold it shared, and let another reader in; a run does not.
    status = ::flock(fd, LOCK_SH | LOCK_NB) == 0 ? LockStatus::heldByAReader
                                                 : LockStatus::heldByAnotherRun;
  }
  ::close(fd);
  return DirectoryLock(status, kNone);
}

DirectoryLock DirectoryLock::forReading(const fs::path& dir) {
  LockStatus status;
  const int fd = waitFor(dir, LOCK_SH, status);
  return DirectoryLock(status, fd);
}

DirectoryLock DirectoryLock::forReplacing(const fs::path& dir) {
  LockStatus status;
  const int fd = waitFor(dir, LOCK_EX, status);
  return DirectoryLock(status, fd);
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept
    : status_(other.status_), held_(other.held_) {
  other.held_ = kNone;
}

DirectoryLock::~DirectoryLock() {
  // No other descriptor shares this open, so closing it releases the flock.
  if (held_ != kNone) ::close(held_);
}

#endif
