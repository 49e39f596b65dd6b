// What the pictures draw: the run's paths read from its files and, when
// DIR/reference/ holds any of their names, the converged ones, all read by
// the grammar every reader of the files holds to, under the directories'
// locks; and what gnuplot is given of them, under fixed names in a
// directory of the command's own, which no path from outside reaches.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "trajectory_reader.h"

struct PlotPath {
  std::string name;  // as the gap warning names it, "reference/Planet.txt"
  int firstLevel;    // of its first record
  std::vector<Coordinates> records;
};

// The run's three paths, then the converged ones, if any, body for body.
// Throws TrajectoryFileError.
std::vector<PlotPath> readPlotPaths(const std::filesystem::path& dir);

// Writes gnuplot's input into work: each path's finite records as
// "t x y z" lines in I.dat, a blank line at each gap, the first and the
// last finite position of each run's path in I.ends, and values.gp, which
// sets the numbers that orbits.gp names. Returns the warning about the gaps,
// or an empty text when there are none. Throws std::runtime_error when no
// record holds finite numbers, as then there is nothing to draw.
std::string writeGnuplotInput(const std::vector<PlotPath>& paths,
                              const std::filesystem::path& work);
