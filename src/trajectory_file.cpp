#include "trajectory_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "file_calls.h"
#include "trajectory_record.h"
#include "write_all.h"

namespace {

// The names of the files that have failed. Once it is full, a further file's
// failures are each reported, so that none goes unreported.
struct FailedFiles {
  static constexpr int kCapacity = 16;
  const char* names[kCapacity];
  int count = 0;
};

FailedFiles failed;

bool hasFailed(const char* filename) {
  for (int i = 0; i < failed.count; ++i) {
    if (std::strcmp(failed.names[i], filename) == 0) return true;
  }
  return false;
}

void reportFailure(const char* filename, int error) {
  if (failed.count < FailedFiles::kCapacity) failed.names[failed.count++] = filename;
  std::fprintf(stderr, "twostars: cannot write %s: %s\n", filename, std::strerror(error));
}

// Writes a record whole or, cutting the file back, not at all; the system's
// error, or 0. Its one line end is its last byte, so a part of it is stored
// as it stands even in text mode, and the file less that part is the file
// as it was.
int writeWhole(int fd, const char* data, std::size_t size) {
  std::size_t stored;
  if (writeAll(fd, data, size, stored)) return 0;
  const int error = errno;
  if (stored > 0) {
    const long long length = fileLength(fd);
    if (length >= 0) truncateFile(fd, length - static_cast<long long>(stored));
  }
  return error;
}

// Opens the file, writes size bytes of data unless it is empty, and closes
// it; the first failure of any of these is reported.
void writeFile(const char* filename, int (*open)(const char*), const char* data, std::size_t size) {
  if (hasFailed(filename)) return;
  const int fd = open(filename);
  if (fd < 0) {
    reportFailure(filename, errno);
    return;
  }
  int error = size > 0 ? writeWhole(fd, data, size) : 0;
  if (closeFile(fd) != 0 && error == 0) error = errno;
  if (error != 0) reportFailure(filename, error);
}

}  // namespace

void emptyTrajectoryFile(const char* filename) { writeFile(filename, openTruncating, nullptr, 0); }

void appendTrajectoryRecord(const char* filename, double x, double y, double z) {
  const TrajectoryRecord record = formatRecord(x, y, z, exponentDigitsFromEnvironment());
  writeFile(filename, openAppending, record.text, kRecordLength);
}

bool anyTrajectoryFileFailed() { return failed.count > 0; }
