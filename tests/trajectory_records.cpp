/*
 * Parses a file line by line into positions, stopping at the first malformed line.
 */
#include "trajectory_records.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "temp_dir.h"

std::vector<Position> readTrajectory(const std::filesystem::path& file) {
  std::vector<Position> records;
  for (const std::string& line : splitLines(readFile(file))) {
    Position p;
    char rest;
    // The final %c matches only if something other than white space follows, making the count 4.
    if (std::sscanf(line.c_str(), "%lf %lf %lf %c", &p[0], &p[1], &p[2], &rest) != 3) {
      throw std::runtime_error("not a record: \"" + line + "\" in " + file.string());
    }
    records.push_back(p);
  }
  return records;
}
