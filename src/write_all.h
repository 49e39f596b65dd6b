// Writing the whole of some data through the file calls.
#pragma once

#include <cstddef>

// Writes all of data to fd, resuming after a short write and after a
// signal; false with errno set when the system refuses. stored counts the
// bytes of data that went to the file.
bool writeAll(int fd, const char* data, std::size_t size, std::size_t& stored);
