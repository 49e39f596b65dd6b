// Reads the three trajectory files of a run back as numbers, as the run
// writes them on any platform: LF or CR LF line ends, exponents of two or
// three digits, inf and nan. A file is refused when it cannot be read, holds
// fewer or more records than a run writes, or holds a line that is not three
// numbers.
#pragma once

#include <filesystem>
#include <stdexcept>

#include "run_timeline.h"

// A refusal, whose message names the file, and the line where there is one.
class RunFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Paths readRunFiles(const std::filesystem::path& dir);
