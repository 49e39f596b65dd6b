// The bodies' paths at the time levels that the run's three files hold.
#pragma once

#include <array>
#include <vector>

#include "run_shape.h"
#include "three_bodies.h"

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
