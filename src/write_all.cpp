#include "write_all.h"

#include <algorithm>
#include <cerrno>

#include "file_calls.h"

bool writeAll(int fd, const char* data, std::size_t size, std::size_t& stored) {
  stored = 0;
  while (stored < size) {
    const long written = writeSome(fd, data + stored, size - stored);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A text-mode write may count the carriage returns it adds.
    stored += std::min(static_cast<std::size_t>(written), size - stored);
  }
  return true;
}
