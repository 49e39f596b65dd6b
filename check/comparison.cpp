#include "comparison.h"

#include <cmath>

#include "verlet_refinement.h"

bool Comparison::anyDeparts() const {
  for (const Departure& d : run) {
    if (d.firstLevel) return true;
  }
  return false;
}

std::array<Departure, 3> departures(const Paths& paths, const Paths& reference, double tolerance) {
  std::array<Departure, 3> result;
  for (int b = 0; b < 3; ++b) {
    result[b] = departure(paths[b], reference[b], kTrajectoryFiles[b].firstLevel, tolerance);
  }
  return result;
}

Comparison compare(const ThreeBodies& system, const Paths& run, double tolerance) {
  Comparison comparison{tolerance, system.step, integrateReference(system), {}, {}};
  comparison.run = departures(run, comparison.reference.paths, tolerance);
  for (int k = 0; k <= kMostHalvings; ++k) {
    const RefinementRow row{
        k, std::ldexp(system.step, -k),
        departures(integrateVerlet(system, k), comparison.reference.paths, tolerance)};
    comparison.refinement.push_back(row);
    if (!row.bodies[kPlanet].firstLevel) break;
  }
  return comparison;
}
