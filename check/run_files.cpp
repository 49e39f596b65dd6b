/*
 * Reads each body's file with its expected record count, in the order of kTrajectoryFiles.
 */
#include "run_files.h"

#include "trajectory_reader.h"

Paths readRunFiles(const std::filesystem::path& dir) {
  Paths paths;
  for (int b = 0; b < 3; ++b) {
    paths[b] = readTrajectoryFile(dir / kTrajectoryFiles[b].name, kTrajectoryFiles[b].records());
  }
  return paths;
}
