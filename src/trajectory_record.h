// One line of a trajectory file: the x, y and z coordinates, each
// right-aligned in 20 columns and filled with spaces on the left, then "\n".
#pragma once

#include <cstddef>

#include "notation.h"
#include "run_shape.h"

// Every number fits its column, so every record has the same length.
static_assert(kMaxNumberLength <= kFieldWidth);

struct TrajectoryRecord {
  char text[kRecordLength];
};

TrajectoryRecord formatRecord(double x, double y, double z, int exponentDigits);
