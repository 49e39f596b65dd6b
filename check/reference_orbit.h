// The converged motion of the run's system: its equations of motion
// integrated by Bulirsch-Stoer extrapolation (Boost.Odeint) with error
// control on every step and on the dense output, which gives the positions
// at the record times exactly rather than at the stepper's own times.
#pragma once

#include <vector>

#include "run_timeline.h"
#include "three_bodies.h"

// The error tolerance per step, absolute and relative alike. Tightening it a
// hundredfold moves no position at any record time by as much as 1e-9.
inline constexpr double kReferenceTolerance = 1e-14;

// A closest approach of the planet to a star along the converged path: a
// local minimum of their distance.
struct Approach {
  BodyIndex star;
  double time;
  double distance;
  double relativeSpeed;
  Vec3 position;  // the planet's
  // How long the pass takes: distance over relative speed.
  double encounterTime() const { return distance / relativeSpeed; }
};

struct Reference {
  Paths paths;
  std::vector<Approach> approaches;  // in order of time
};

Reference integrateReference(const ThreeBodies& system, double tolerance = kReferenceTolerance);
