// Writes the converged paths as trajectory files in DIR/reference/, in the
// run's own format, records, line ends and notation, so that whatever reads
// the run's files reads these. Each file is written under a temporary name
// and renamed into place, so a reader never finds a file half written.
#pragma once

#include <filesystem>
#include <stdexcept>

#include "run_timeline.h"

// A failure, whose message names the path and the system's reason.
class ReferenceWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Returns the directory it wrote the files to.
std::filesystem::path writeReferenceFiles(const std::filesystem::path& dir, const Paths& paths);
