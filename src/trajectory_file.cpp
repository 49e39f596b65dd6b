#include "trajectory_file.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "trajectory_record.h"

namespace {

// The names of the files that have failed. Once it is full, a further file's
// failures are each reported, so that none goes unreported.
struct FailedFiles {
  static constexpr int kCapacity = 16;
  const char* names[kCapacity];
  int count = 0;
};

FailedFiles failed;

bool hasFailedBefore(const char* filename) {
  for (int i = 0; i < failed.count; ++i) {
    if (std::strcmp(failed.names[i], filename) == 0) return true;
  }
  return false;
}

void reportFailure(const char* filename, int error) {
  if (hasFailedBefore(filename)) return;
  if (failed.count < FailedFiles::kCapacity) failed.names[failed.count++] = filename;
  std::fprintf(stderr, "twostars: cannot write %s: %s\n", filename, std::strerror(error));
}

// The platform's file calls. A file is opened in text mode, so that "\n"
// ends a line as the platform's text files do: CR LF on Windows.
#ifdef _WIN32
constexpr int kTruncate = _O_TRUNC;
constexpr int kAppend = _O_APPEND;
int openFile(const char* filename, int mode) {
  return ::_open(filename, _O_WRONLY | _O_CREAT | _O_TEXT | _O_NOINHERIT | mode,
                 _S_IREAD | _S_IWRITE);
}
long writeSome(int fd, const char* data, std::size_t size) {
  return ::_write(fd, data, static_cast<unsigned>(size));
}
int closeFile(int fd) { return ::_close(fd); }
#else
constexpr int kTruncate = O_TRUNC;
constexpr int kAppend = O_APPEND;
int openFile(const char* filename, int mode) {
  return ::open(filename, O_WRONLY | O_CREAT | O_CLOEXEC | mode, 0666);
}
long writeSome(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }
int closeFile(int fd) { return ::close(fd); }
#endif

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const long written = writeSome(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A text-mode write may count the carriage returns it adds.
    const std::size_t count = std::min(static_cast<std::size_t>(written), size);
    data += count;
    size -= count;
  }
  return true;
}

// Opens with the given mode, writes size bytes of data and closes; a failure
// of any of the three is reported.
void writeFile(const char* filename, int mode, const char* data, std::size_t size) {
  const int fd = openFile(filename, mode);
  if (fd < 0) {
    reportFailure(filename, errno);
    return;
  }
  const bool written = writeAll(fd, data, size);
  const int writeError = written ? 0 : errno;
  const bool closed = closeFile(fd) == 0;
  if (!written) {
    reportFailure(filename, writeError);
  } else if (!closed) {
    reportFailure(filename, errno);
  }
}

int exponentDigits() {
  static const int digits = exponentDigitsFor(std::getenv("PRINTF_EXPONENT_DIGITS"));
  return digits;
}

}  // namespace

void emptyTrajectoryFile(const char* filename) { writeFile(filename, kTruncate, nullptr, 0); }

void appendTrajectoryRecord(const char* filename, double x, double y, double z) {
  const TrajectoryRecord record = formatRecord(x, y, z, exponentDigits());
  writeFile(filename, kAppend, record.text, kRecordLength);
}

bool anyTrajectoryFileFailed() { return failed.count > 0; }
