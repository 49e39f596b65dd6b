#include "run_lock.h"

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

#ifdef _WIN32

// A mutex name may not hold a backslash and is limited in length, so it is
// made of a hash of the path as the system spells it, in upper case: one
// directory has one name.
RunLock lockWorkingDirectory() {
  wchar_t path[32768];
  const DWORD length = ::GetFullPathNameW(L".", 32768, path, nullptr);
  if (length == 0 || length >= 32768) return RunLock::unavailable;
  ::CharUpperBuffW(path, length);
  std::uint64_t hash = 14695981039346656037u;  // FNV-1a
  for (DWORD i = 0; i < length; ++i) {
    hash = (hash ^ static_cast<std::uint16_t>(path[i])) * 1099511628211u;
  }
  wchar_t name[64];
  std::swprintf(name, 64, L"Local\\twostars-run-%016llx", static_cast<unsigned long long>(hash));
  const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, name);
  if (mutex == nullptr) return RunLock::unavailable;
  // Held, the handle stays open until the process ends, which releases it.
  switch (::WaitForSingleObject(mutex, 0)) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:
      return RunLock::taken;
    case WAIT_TIMEOUT:
      ::CloseHandle(mutex);
      return RunLock::heldByAnotherRun;
    default:
      ::CloseHandle(mutex);
      return RunLock::unavailable;
  }
}

#else

RunLock lockWorkingDirectory() {
  // Held, the descriptor stays open until the process ends, which releases
  // the lock.
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return RunLock::unavailable;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return RunLock::taken;
  const bool held = errno == EWOULDBLOCK;
  ::close(fd);
  return held ? RunLock::heldByAnotherRun : RunLock::unavailable;
}

#endif
