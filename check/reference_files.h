// The converged paths as trajectory files in DIR/reference/, in the run's
// own format, records, line ends and notation, so that whatever reads the
// run's files reads these. They join a set of replacement files, which puts
// them in place together with the check's other files, or none of them.
#pragma once

#include <filesystem>

#include "replacement_files.h"
#include "run_timeline.h"

// Makes DIR/reference/ if it is not there and writes the files into the
// set; returns the directory they go to. Throws FileWriteError, naming the
// path and the reason.
std::filesystem::path writeReferenceFiles(ReplacementFiles& files, const std::filesystem::path& dir,
                                          const Paths& paths);
