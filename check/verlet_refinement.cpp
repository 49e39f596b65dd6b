#include "verlet_refinement.h"

#include <cmath>

Paths integrateVerlet(const ThreeBodies& system, int halvings) {
  const long substeps = 1L << halvings;
  const double h = std::ldexp(system.step, -halvings);
  const double h2 = h * h;

  Paths paths;
  PerBody previous = system.positions;
  recordLevel(paths, 0, previous);

  // The start step: x(h) = x(0) + v(0) h + a(0) h^2 / 2.
  PerBody current;
  const PerBody start = accelerations(system, previous);
  for (int b = 0; b < 3; ++b) {
    for (int i = 0; i < 3; ++i) {
      current[b][i] = previous[b][i] + system.velocities[b][i] * h + 0.5 * start[b][i] * h2;
    }
  }

  // Step n leads from x(n h) to x((n + 1) h): x + (x - previous) + a h^2.
  for (long n = 1;; ++n) {
    if (n % substeps == 0) recordLevel(paths, static_cast<int>(n / substeps), current);
    if (n == kLastLevel * substeps) break;
    const PerBody a = accelerations(system, current);
    for (int b = 0; b < 3; ++b) {
      for (int i = 0; i < 3; ++i) {
        const double next = 2 * current[b][i] - previous[b][i] + a[b][i] * h2;
        previous[b][i] = current[b][i];
        current[b][i] = next;
      }
    }
  }
  return paths;
}
