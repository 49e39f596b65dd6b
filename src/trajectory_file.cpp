#include "trajectory_file.h"

#include <fcntl.h>
#include <unistd.h>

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

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Opens with the given flags, writes size bytes of data and closes; a failure
// of any of the three is reported.
void writeFile(const char* filename, int flags, const char* data, std::size_t size) {
  const int fd = ::open(filename, O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0666);
  if (fd < 0) {
    reportFailure(filename, errno);
    return;
  }
  const bool written = writeAll(fd, data, size);
  const int writeError = written ? 0 : errno;
  const bool closed = ::close(fd) == 0;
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

void emptyTrajectoryFile(const char* filename) { writeFile(filename, O_TRUNC, nullptr, 0); }

void appendTrajectoryRecord(const char* filename, double x, double y, double z) {
  const TrajectoryRecord record = formatRecord(x, y, z, exponentDigits());
  writeFile(filename, O_APPEND, record.text, kRecordLength);
}

bool anyTrajectoryFileFailed() { return failed.count > 0; }
