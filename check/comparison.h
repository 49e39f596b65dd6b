// The whole check of a run: its paths against the converged ones, and the
// run's scheme refined step by step against them too.
#pragma once

#include <array>
#include <vector>

#include "departure.h"
#include "reference_orbit.h"
#include "run_timeline.h"
#include "three_bodies.h"

// The largest number of halvings of the run's step that the refinement
// tries.
inline constexpr int kMostHalvings = 12;

struct RefinementRow {
  int halvings;
  double step;
  std::array<Departure, 3> bodies;  // indexed by BodyIndex
  std::vector<Vec3> planet;         // its positions at the record times
};

struct Comparison {
  double tolerance;
  double step;  // the run's
  Reference reference;
  std::array<Departure, 3> run;  // the run's files, indexed by BodyIndex
  // The step halved until the planet stays within the tolerance at every
  // record, or kMostHalvings times.
  std::vector<RefinementRow> refinement;

  bool anyDeparts() const;
};

std::array<Departure, 3> departures(const Paths& paths, const Paths& reference, double tolerance);

Comparison compare(const ThreeBodies& system, const Paths& run, double tolerance);
