// The checker's two integrations against mechanics and against the run.
#include "reference_orbit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "departure.h"
#include "kepler.h"
#include "temp_dir.h"
#include "trajectory_reader.h"
#include "twostars.h"
#include "verlet_refinement.h"

namespace {

const ThreeBodies& theSystem() {
  static const ThreeBodies system = initialStateOfTheRun();
  return system;
}

const Reference& theReference() {
  static const Reference reference = integrateReference(theSystem());
  return reference;
}

double largestDistance(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
  double largest = 0;
  for (std::size_t k = 0; k < a.size(); ++k) largest = std::max(largest, distance(a[k], b[k]));
  return largest;
}

TEST(ReferenceOrbit, HoldsEveryRecordOfTheRunsFiles) {
  for (int b = 0; b < 3; ++b) {
    EXPECT_EQ(theReference().paths[b].size(), std::size_t(kTrajectoryFiles[b].records()));
  }
  EXPECT_EQ(theReference().paths[kPlanet][0], theSystem().positions[kPlanet]);
}

// The stars' separation against the analytic orbit: the run's own stars are
// checked to 0.02, where Verlet's drift at the run's step is 0.0113; the
// reference holds to 1e-10, a bound set by the double rounding of its
// positions and of the Kepler solution, not by the integration.
TEST(ReferenceOrbit, StarsFollowTheKeplerOrbit) {
  const ThreeBodies& s = theSystem();
  const double mu = s.gravity * (s.masses[kStar1] + s.masses[kStar2]);
  Vec3 r0, v0;
  for (int i = 0; i < 3; ++i) {
    r0[i] = s.positions[kStar1][i] - s.positions[kStar2][i];
    v0[i] = s.velocities[kStar1][i] - s.velocities[kStar2][i];
  }
  ASSERT_EQ(r0[2], 0.0);
  ASSERT_EQ(v0[2], 0.0);
  const auto& star1 = theReference().paths[kStar1];
  const auto& star2 = theReference().paths[kStar2];
  double worst = 0;
  for (std::size_t k = 0; k < star1.size(); ++k) {
    const Vec3 expected = keplerPosition(mu, r0, v0, levelTime(int(k) + 1, s.step));
    const Vec3 separation = {star1[k][0] - star2[k][0], star1[k][1] - star2[k][1],
                             star1[k][2] - star2[k][2]};
    worst = std::max(worst, distance(separation, expected));
  }
  EXPECT_LT(worst, 1e-10);
}

// The reference is converged: a hundredfold tighter tolerance moves no
// position, the planet's included after its close passes, by 1e-9.
TEST(ReferenceOrbit, TighteningTheToleranceMovesNoPosition) {
  const Reference tighter = integrateReference(theSystem(), kReferenceTolerance / 100);
  for (int b = 0; b < 3; ++b) {
    EXPECT_LT(largestDistance(tighter.paths[b], theReference().paths[b]), 1e-9)
        << kTrajectoryFiles[b].body;
  }
  ASSERT_EQ(tighter.approaches.size(), theReference().approaches.size());
  for (std::size_t i = 0; i < tighter.approaches.size(); ++i) {
    EXPECT_NEAR(tighter.approaches[i].time, theReference().approaches[i].time, 1e-9);
    EXPECT_NEAR(tighter.approaches[i].distance, theReference().approaches[i].distance, 1e-9);
  }
}

// A closest approach is a minimum of the distance: nearer than the
// reference's positions at the records beside it.
TEST(ReferenceOrbit, ClosestApproachesLieBelowTheRecordsAroundThem) {
  const ThreeBodies& s = theSystem();
  const auto& planet = theReference().paths[kPlanet];
  ASSERT_FALSE(theReference().approaches.empty());
  for (const Approach& a : theReference().approaches) {
    ASSERT_GT(a.time, 0);
    ASSERT_LT(a.time, levelTime(kLastLevel, s.step));
    const int level = static_cast<int>(a.time / s.step);
    const auto& star = theReference().paths[a.star];
    for (const int l : {level, level + 1}) {
      // The star files start at level 1.
      if (l < 1 || l > kLastLevel) continue;
      EXPECT_LE(a.distance, distance(planet[l], star[l - 1])) << "at t = " << a.time;
    }
    EXPECT_GT(a.relativeSpeed, 0);
  }
}

// At the run's own step the refinement is the run, to the six digits the
// files hold: half a unit in the sixth significant digit.
TEST(VerletRefinement, AtTheRunsStepIsTheRun) {
  const TempDir dir;
  {
    const WorkingDirectory inDir(dir.path());
    TWOSTARS system;
    system.Verle();
  }
  const Paths run = readTrajectoryFiles(dir.path());
  const Paths refined = integrateVerlet(theSystem(), 0);
  for (int b = 0; b < 3; ++b) {
    ASSERT_EQ(refined[b].size(), run[b].size());
    for (std::size_t k = 0; k < run[b].size(); ++k) {
      for (int i = 0; i < 3; ++i) {
        ASSERT_NEAR(run[b][k][i], refined[b][k][i], 5e-6 * std::abs(refined[b][k][i]) + 1e-12)
            << kTrajectoryFiles[b].body << " record " << k << " axis " << i;
      }
    }
  }
}

// Position Verlet's error is second order in the step: each halving cuts
// the stars' largest deviation about fourfold.
TEST(VerletRefinement, ConvergesAtSecondOrderOnTheStars) {
  double previous[2] = {0, 0};
  for (int k = 0; k <= 6; ++k) {
    const Paths refined = integrateVerlet(theSystem(), k);
    for (const BodyIndex star : {kStar1, kStar2}) {
      const double deviation = largestDistance(refined[star], theReference().paths[star]);
      if (k > 0) {
        EXPECT_NEAR(previous[star] / deviation, 4.0, 0.2)
            << kTrajectoryFiles[star].body << " from " << k - 1 << " to " << k << " halvings";
      }
      previous[star] = deviation;
    }
  }
}

// A record that is not a number, as a collision leaves it, is as far from
// the converged path as can be, and departs however loose the tolerance.
TEST(Departure, FindsTheFirstRecordBeyondTheToleranceAndCountsNanAsInfinitelyFar) {
  const double nan = std::nan("");
  const std::vector<Vec3> reference = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  const std::vector<Vec3> path = {{0, 0, 0}, {1, 0.5, 0}, {2, 0, 3}, {3, 0, 0.25}};
  const Departure d = departure(path, reference, 1, 1.0);
  EXPECT_EQ(d.largest, 3.0);
  EXPECT_EQ(d.firstLevel, 3);
  EXPECT_EQ(d.final, 0.25);

  const std::vector<Vec3> collided = {{0, 0, 0}, {nan, nan, nan}, {2, 0, 0}, {3, 0, 0}};
  const Departure c = departure(collided, reference, 0, 1e300);
  EXPECT_EQ(c.largest, std::numeric_limits<double>::infinity());
  EXPECT_EQ(c.firstLevel, 1);
  EXPECT_EQ(c.final, 0.0);
}

}  // namespace
