/*
 * Finds the position from the start state without time stepping: that state fixes the orbit's size
 * and mean motion, the iteration finds how far the eccentric anomaly has moved, and that change
 * weights r0 and v0 into the result.
 */
#include "kepler.h"

#include <cmath>

// Kepler's equation in its difference form, solved by Newton's iteration,
// and the Lagrange coefficients f and g.
std::array<double, 3> keplerPosition(double mu, const std::array<double, 3>& r0,
                                     const std::array<double, 3>& v0, double t) {
  const double r = std::hypot(r0[0], r0[1]);
  const double speed2 = v0[0] * v0[0] + v0[1] * v0[1];
  // The vis-viva equation; a bound orbit needs speed2 below 2 mu / r, or the root for n fails.
  const double a = 1 / (2 / r - speed2 / mu);
  const double sigma = (r0[0] * v0[0] + r0[1] * v0[1]) / std::sqrt(mu);
  const double n = std::sqrt(mu / (a * a * a));
  const double meanAnomaly = n * t;
  double dE = meanAnomaly;
  for (int i = 0; i < 50; ++i) {
    const double f =
        dE + sigma / std::sqrt(a) * (1 - std::cos(dE)) - (1 - r / a) * std::sin(dE) - meanAnomaly;
    const double df = 1 + sigma / std::sqrt(a) * std::sin(dE) - (1 - r / a) * std::cos(dE);
    dE -= f / df;
  }
  const double f = 1 - a / r * (1 - std::cos(dE));
  const double g = t + (std::sin(dE) - dE) / n;
  return {f * r0[0] + g * v0[0], f * r0[1] + g * v0[1], 0};
}
