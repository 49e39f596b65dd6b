// The system that the checker integrates on its own: the run's initial
// state, read off a freshly constructed system so that the two cannot drift
// apart, and the gravitational accelerations of its bodies, in any floating
// type.
#pragma once

#include <array>
#include <cmath>

template <class Real>
using Vec3Of = std::array<Real, 3>;
using Vec3 = Vec3Of<double>;

enum BodyIndex { kStar1, kStar2, kPlanet };

// One vector per body, indexed by BodyIndex.
template <class Real>
using PerBodyOf = std::array<Vec3Of<Real>, 3>;
using PerBody = PerBodyOf<double>;

struct ThreeBodies {
  PerBody positions;
  PerBody velocities;
  std::array<double, 3> masses;
  double gravity;  // the gravitational constant G
  double step;     // the run's time step
};

ThreeBodies initialStateOfTheRun();

template <class Real>
Real distance(const Vec3Of<Real>& a, const Vec3Of<Real>& b) {
  using std::sqrt;
  return sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
              (a[2] - b[2]) * (a[2] - b[2]));
}

// The stars pull each other and the planet; the planet pulls neither.
template <class Real>
PerBodyOf<Real> accelerations(const ThreeBodies& system, const PerBodyOf<Real>& x) {
  // The acceleration towards a body of gravitational parameter gm at "to",
  // felt at "from".
  const auto pull = [](Real gm, const Vec3Of<Real>& from, const Vec3Of<Real>& to) {
    const Real r = distance(from, to);
    const Real scale = gm / (r * r * r);
    return Vec3Of<Real>{scale * (to[0] - from[0]), scale * (to[1] - from[1]),
                        scale * (to[2] - from[2])};
  };
  const Real gm1 = Real(system.gravity) * Real(system.masses[kStar1]);
  const Real gm2 = Real(system.gravity) * Real(system.masses[kStar2]);
  const Vec3Of<Real> fromStar1 = pull(gm1, x[kPlanet], x[kStar1]);
  const Vec3Of<Real> fromStar2 = pull(gm2, x[kPlanet], x[kStar2]);
  return {pull(gm2, x[kStar1], x[kStar2]), pull(gm1, x[kStar2], x[kStar1]),
          Vec3Of<Real>{fromStar1[0] + fromStar2[0], fromStar1[1] + fromStar2[1],
                       fromStar1[2] + fromStar2[2]}};
}
