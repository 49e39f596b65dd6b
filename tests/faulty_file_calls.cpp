// The file system's calls for the tests' builds of the program and the
// checker, failing on demand: the environment variable TWOSTARS_FAULT names one fault as
// "CALL N KIND", N counting that call from 1 over the whole run:
//   write N fail     the Nth write stores nothing and fails (a full disk)
//   write N partial  the Nth write stores half its bytes, and the write that
//                    resumes it fails (a disk that fills within a record)
//   write N full     as partial, and every write after it fails too
//   write N short    the Nth write stores half its bytes; the rest goes on
//   write N one      the Nth write stores one byte, and the write that
//                    resumes it fails
//   write N eintr    a signal interrupts the Nth write before it stores
//   write N stop     the process stops itself (SIGSTOP) after the Nth write
//   open N fail      the Nth open is refused (permission denied)
//   close N fail     the Nth close reports an I/O error, after closing
// Without the variable these are the system's calls, as in the program.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "file_calls.h"

namespace {

struct Fault {
  char call[8] = "";
  long number = 0;
  char kind[8] = "";
};

const Fault& fault() {
  static const Fault parsed = [] {
    Fault f;
    if (const char* text = std::getenv("TWOSTARS_FAULT")) {
      if (std::sscanf(text, "%7s %ld %7s", f.call, &f.number, f.kind) != 3) std::abort();
    }
    return f;
  }();
  return parsed;
}

// Whether this is the call and the count of the fault, of the given kind.
bool strikes(std::string_view call, long count, std::string_view kind) {
  return call == fault().call && count == fault().number && kind == fault().kind;
}

long writes = 0, opens = 0, closes = 0;
bool resumeFails = false, diskFull = false;

int openWith(const char* filename, int mode) {
  if (strikes("open", ++opens, "fail")) {
    errno = EACCES;
    return -1;
  }
  return ::open(filename, O_WRONLY | O_CREAT | O_CLOEXEC | mode, 0666);
}

long failWith(int error) {
  errno = error;
  return -1;
}

}  // namespace

int openTruncating(const char* filename) { return openWith(filename, O_TRUNC); }
int openAppending(const char* filename) { return openWith(filename, O_APPEND); }
int createNew(const char* filename, bool) { return openWith(filename, O_EXCL | O_NOFOLLOW); }

long writeSome(int fd, const char* data, std::size_t size) {
  if (diskFull || resumeFails) {
    resumeFails = false;
    return failWith(ENOSPC);
  }
  ++writes;
  if (strikes("write", writes, "fail")) return failWith(ENOSPC);
  if (strikes("write", writes, "eintr")) return failWith(EINTR);
  if (strikes("write", writes, "stop")) {
    const long written = ::write(fd, data, size);
    ::raise(SIGSTOP);
    return written;
  }
  resumeFails = strikes("write", writes, "partial");
  diskFull = strikes("write", writes, "full");
  if (resumeFails || diskFull || strikes("write", writes, "short")) {
    return ::write(fd, data, size / 2);
  }
  if (strikes("write", writes, "one")) {
    resumeFails = true;
    return ::write(fd, data, 1);
  }
  return ::write(fd, data, size);
}

long long fileLength(int fd) { return ::lseek(fd, 0, SEEK_END); }
int truncateFile(int fd, long long length) { return ::ftruncate(fd, length); }

int closeFile(int fd) {
  const int result = ::close(fd);
  if (strikes("close", ++closes, "fail")) return static_cast<int>(failWith(EIO));
  return result;
}
