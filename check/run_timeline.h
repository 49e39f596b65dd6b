// Which time levels the run's three files hold. The run advances every body
// through time levels 0 to 399 of its step and writes the planet's position
// at each level from 0 and the stars' from 1 up to the last level 399: file
// record k holds level k + firstLevel.
#pragma once

#include <array>
#include <vector>

#include "three_bodies.h"

inline constexpr int kLastLevel = 399;

struct TrajectoryFile {
  const char* body;  // the body's name in the report; the file is body + ".txt"
  int firstLevel;
  int records() const { return kLastLevel - firstLevel + 1; }
};

inline constexpr std::array<TrajectoryFile, 3> kTrajectoryFiles = {
    {{"Star1", 1}, {"Star2", 1}, {"Planet", 0}}};

// Each body's positions at the times of its file's records, indexed by
// BodyIndex.
using Paths = std::array<std::vector<Vec3>, 3>;

inline double levelTime(int level, double step) { return level * step; }

// Adds the positions of one time level to the paths of the bodies whose
// files hold it.
inline void recordLevel(Paths& paths, int level, const PerBody& positions) {
  for (int b = 0; b < 3; ++b) {
    if (level >= kTrajectoryFiles[b].firstLevel) paths[b].push_back(positions[b]);
  }
}
