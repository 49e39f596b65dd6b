// How far a path strays from the converged one, record by record.
#pragma once

#include <optional>
#include <vector>

#include "three_bodies.h"

struct Departure {
  // The largest distance between the two paths at a record; infinity when a
  // position is not a number.
  double largest;
  // The time level of the first record at which the distance exceeds the
  // tolerance, if there is one.
  std::optional<int> firstLevel;
  double final;  // the distance at the last record
};

// The two paths hold the same records; record k is at time level
// k + firstLevel.
Departure departure(const std::vector<Vec3>& path, const std::vector<Vec3>& reference,
                    int firstLevel, double tolerance);
