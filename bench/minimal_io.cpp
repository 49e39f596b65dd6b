// The least a run must do on disk: empty its three files, then open a file
// for appending, write one record's bytes and close it, for each record of
// the run, in the run's order. Its wall time is the floor that the program
// is measured against. It makes plain system calls and, built without
// exceptions and linked as C, carries no C++ runtime.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "run_shape.h"

int main() {
  char record[kRecordLength];
  std::memset(record, ' ', sizeof record);
  record[sizeof record - 1] = '\n';
  for (const RunFile& file : kTrajectoryFiles) {
    ::close(::open(file.name, O_WRONLY | O_CREAT | O_TRUNC, 0666));
  }
  for (int level = 0; level <= kLastLevel; ++level) {
    for (const RunFile& file : kTrajectoryFiles) {
      if (level < file.firstLevel) continue;
      const int fd = ::open(file.name, O_WRONLY | O_CREAT | O_APPEND, 0666);
      if (::write(fd, record, sizeof record) != static_cast<ssize_t>(sizeof record)) return 1;
      ::close(fd);
    }
  }
  return 0;
}
