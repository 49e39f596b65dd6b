/*
 * Opens, writes, measures, cuts and closes files by descriptor, with one set of definitions for
 * Windows and another for POSIX, chosen at compile time. In each set the opening functions go
 * through openWith, which holds their common flags and creates a missing file.
 */
#include "file_calls.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

#ifdef _WIN32

namespace {

int openWith(const char* filename, int mode) {
  return ::_open(filename, _O_WRONLY | _O_CREAT | _O_NOINHERIT | mode, _S_IREAD | _S_IWRITE);
}

}  // namespace

int openTruncating(const char* filename) { return openWith(filename, _O_TRUNC | _O_TEXT); }
int openAppending(const char* filename) { return openWith(filename, _O_APPEND | _O_TEXT); }
int createNew(const char* filename, bool binary) {
  return openWith(filename, _O_EXCL | (binary ? _O_BINARY : _O_TEXT));
}
// The CR that text mode adds before each LF is not in the count returned.
long writeSome(int fd, const char* data, std::size_t size) {
  return ::_write(fd, data, static_cast<unsigned>(size));
}
long long fileLength(int fd) { return ::_lseeki64(fd, 0, SEEK_END); }
// _chsize_s returns the error code itself, which is turned here into -1 and errno.
int truncateFile(int fd, long long length) {
  const errno_t error = ::_chsize_s(fd, length);
  if (error == 0) return 0;
  errno = error;
  return -1;
}
int closeFile(int fd) { return ::_close(fd); }

#else

namespace {

int openWith(const char* filename, int mode) {
  // The umask is taken off 0666: 022 leaves 0644.
  return ::open(filename, O_WRONLY | O_CREAT | O_CLOEXEC | mode, 0666);
}

}  // namespace

int openTruncating(const char* filename) { return openWith(filename, O_TRUNC); }
int openAppending(const char* filename) { return openWith(filename, O_APPEND); }
// POSIX translates no line ends, so the flag for binary has no effect.
int createNew(const char* filename, bool) { return openWith(filename, O_EXCL | O_NOFOLLOW); }
long writeSome(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }
// The length is the offset reached by seeking, so the descriptor is left at the end.
long long fileLength(int fd) { return ::lseek(fd, 0, SEEK_END); }
int truncateFile(int fd, long long length) { return ::ftruncate(fd, length); }
int closeFile(int fd) { return ::close(fd); }

#endif
