#include "reference_orbit.h"

#include <algorithm>
#include <boost/numeric/odeint/stepper/bulirsch_stoer_dense_out.hpp>
#include <limits>

namespace {

// The planet's close passes amplify every rounding error of the integration
// about a millionfold by the end of the run: in double the reference would
// stop converging near 1e-9, under its tolerance but no further. Carried in
// 64-bit significands, its own rounding stays some thousand times below.
using Real = long double;
static_assert(std::numeric_limits<Real>::digits >= 64,
              "the reference needs a floating type wider than double");

// The positions of star 1, star 2 and the planet, then their velocities.
using State = std::array<Real, 18>;

Vec3Of<Real> part(const State& state, int index) {
  return {state[3 * index], state[3 * index + 1], state[3 * index + 2]};
}

PerBodyOf<Real> positions(const State& state) {
  return {part(state, 0), part(state, 1), part(state, 2)};
}

Vec3 rounded(const Vec3Of<Real>& v) {
  return {static_cast<double>(v[0]), static_cast<double>(v[1]), static_cast<double>(v[2])};
}

PerBody rounded(const PerBodyOf<Real>& x) { return {rounded(x[0]), rounded(x[1]), rounded(x[2])}; }

State stateOf(const ThreeBodies& system) {
  State state;
  for (int b = 0; b < 3; ++b) {
    for (int i = 0; i < 3; ++i) {
      state[3 * b + i] = system.positions[b][i];
      state[9 + 3 * b + i] = system.velocities[b][i];
    }
  }
  return state;
}

// The planet's distance to the star times the rate at which it grows:
// negative while the planet closes in, positive once it has passed.
Real closingRate(const State& state, BodyIndex star) {
  const Vec3Of<Real> r = part(state, kPlanet), s = part(state, star);
  const Vec3Of<Real> v = part(state, 3 + kPlanet), w = part(state, 3 + star);
  return (r[0] - s[0]) * (v[0] - w[0]) + (r[1] - s[1]) * (v[1] - w[1]) +
         (r[2] - s[2]) * (v[2] - w[2]);
}

using Stepper = boost::numeric::odeint::bulirsch_stoer_dense_out<State, Real>;

// The closest approach within the stepper's last step, in which the closing
// rate turned from negative to nonnegative, found by bisection on the dense
// output down to adjacent times.
Approach closestApproach(const Stepper& stepper, BodyIndex star) {
  Real low = stepper.previous_time(), high = stepper.current_time();
  State state;
  for (;;) {
    const Real middle = low + (high - low) / 2;
    if (middle == low || middle == high) break;
    stepper.calc_state(middle, state);
    (closingRate(state, star) < 0 ? low : high) = middle;
  }
  stepper.calc_state(high, state);
  return {star, static_cast<double>(high),
          static_cast<double>(distance(part(state, kPlanet), part(state, star))),
          static_cast<double>(distance(part(state, 3 + kPlanet), part(state, 3 + star))),
          rounded(part(state, kPlanet))};
}

}  // namespace

Reference integrateReference(const ThreeBodies& system, double tolerance) {
  const auto motion = [&system](const State& x, State& dxdt, Real) {
    const PerBodyOf<Real> a = accelerations(system, positions(x));
    for (int i = 0; i < 9; ++i) {
      dxdt[i] = x[9 + i];
      dxdt[9 + i] = a[i / 3][i % 3];
    }
  };
  // Errors are weighed on the state alone, and the dense output between the
  // steps is held to the same tolerance as the steps.
  Stepper stepper(tolerance, tolerance, 1, 0, 0, true);
  stepper.initialize(stateOf(system), 0, system.step);

  const auto time = [&system](int level) { return Real(level) * Real(system.step); };
  Reference reference;
  recordLevel(reference.paths, 0, system.positions);
  State state;
  for (int level = 1; level <= kLastLevel;) {
    stepper.do_step(motion);
    for (const BodyIndex star : {kStar1, kStar2}) {
      if (closingRate(stepper.previous_state(), star) < 0 &&
          closingRate(stepper.current_state(), star) >= 0) {
        const Approach approach = closestApproach(stepper, star);
        if (approach.time <= time(kLastLevel)) reference.approaches.push_back(approach);
      }
    }
    for (; level <= kLastLevel && time(level) <= stepper.current_time(); ++level) {
      stepper.calc_state(time(level), state);
      recordLevel(reference.paths, level, rounded(positions(state)));
    }
  }
  std::sort(reference.approaches.begin(), reference.approaches.end(),
            [](const Approach& a, const Approach& b) { return a.time < b.time; });
  return reference;
}
