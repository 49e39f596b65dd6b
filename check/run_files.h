// Reads the three trajectory files of a run back as paths, by the grammar
// that trajectory_reader.h states, which every reader of the files holds
// to.
#pragma once

#include <filesystem>

#include "run_timeline.h"

// Throws TrajectoryFileError, which names the file and the line.
Paths readRunFiles(const std::filesystem::path& dir);
