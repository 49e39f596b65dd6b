/*
 * Measures the run's paths against one converged integration, then repeats the run's scheme with
 * smaller and smaller steps and measures each result against that same integration.
 */
#include "comparison.h"

#include <cmath>
#include <utility>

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
    Paths refined = integrateVerlet(system, k);
    // Braced initializers are evaluated left to right, so departures reads the refined paths
    // before the planet's is moved out. At k = 2 a step of 0.025 becomes 0.00625.
    comparison.refinement.push_back({k, std::ldexp(system.step, -k),
                                     departures(refined, comparison.reference.paths, tolerance),
                                     std::move(refined[kPlanet])});
    if (!comparison.refinement.back().bodies[kPlanet].firstLevel) break;
  }
  return comparison;
}
