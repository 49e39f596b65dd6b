// The converged paths as trajectory files in DIR/reference/, in the run's
// own format, records, line ends and notation, so that whatever reads the
// run's files reads these. They join a set of replacement files, which puts
// them in place together with the check's other files, or none of them.
#pragma once

#include <filesystem>

#include "replacement_files.h"
#include "run_timeline.h"

// DIR/reference/, made if it is not there. Throws FileWriteError, naming
// the path and the reason.
std::filesystem::path referenceDirectory(const std::filesystem::path& dir);

// Removes the temporaries that a killed check left in reference/, and
// writes the converged paths into the set. Only one check at a time may do
// so in a directory.
void writeReferenceFiles(ReplacementFiles& files, const std::filesystem::path& reference,
                         const Paths& paths);
