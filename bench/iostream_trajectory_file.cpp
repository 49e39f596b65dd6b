// The straightforward way to write the trajectory files, kept as the
// yardstick for the program's own writer: a std::ofstream per record and
// the stream's default number format.
#include <fstream>
#include <iomanip>

#include "trajectory_file.h"

void emptyTrajectoryFile(const char* filename) { std::ofstream file(filename); }

void appendTrajectoryRecord(const char* filename, double x, double y, double z) {
  std::ofstream fout(filename, std::ios::app);
  fout << std::setw(20) << x << std::setw(20) << y << std::setw(20) << z << "\n";
}

bool anyTrajectoryFileFailed() { return false; }
