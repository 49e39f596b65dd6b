// The motion of a whole run against what mechanics says of it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "kepler.h"
#include "temp_dir.h"
#include "trajectory_records.h"
#include "twostars.h"

namespace {

constexpr double kStep = 0.025;
constexpr double kMass1 = 2.4e18, kMass2 = 2e18;

// The printed trajectories carry six significant digits, so a coordinate of
// magnitude up to 10 read back is good to 5e-5 at worst.
constexpr double kPrinted = 5e-5;

class WholeRun : public ::testing::Test {
 protected:
  WholeRun() {
    system.Verle();
    star1 = readTrajectory("Star1.txt");
    star2 = readTrajectory("Star2.txt");
    planet = readTrajectory("Planet.txt");
  }

  TempDir dir;
  WorkingDirectory inDir{dir.path()};
  TWOSTARS system;
  std::vector<Position> star1, star2, planet;
};

// With nothing outside the pair acting on it, the stars' centre of mass moves
// on a straight line at the initial speed (0, -0.00105, 1) from the origin.
// A wrong sign or a swapped mass in either star's update breaks this at once.
TEST_F(WholeRun, StarsCentreOfMassMovesUniformly) {
  ASSERT_EQ(star1.size(), 399u);
  ASSERT_EQ(star2.size(), 399u);
  const double velocity[] = {0, (kMass1 * 1.1 - kMass2 * 1.32231) / (kMass1 + kMass2), 1};
  for (std::size_t k = 0; k < star1.size(); ++k) {
    const double time = (k + 1) * kStep;
    for (int i = 0; i < 3; ++i) {
      const double centre = (kMass1 * star1[k][i] + kMass2 * star2[k][i]) / (kMass1 + kMass2);
      ASSERT_NEAR(centre, velocity[i] * time, kPrinted) << "record " << k << " axis " << i;
    }
  }
}

// The stars' separation follows the Kepler orbit with G (m1 + m2) = 26.4.
// Position Verlet at this step drifts from it by 0.0113 over the two orbits
// of the run, its error being second order in the step (a double-precision
// replica of the scheme drifts the same); 0.02 allows for that, while records
// shifted by one step are off by 0.11 and a wrong force law by far more.
TEST_F(WholeRun, StarsRelativeOrbitFollowsKepler) {
  const double mu = G * (kMass1 + kMass2);
  const Position r0{-3.3, 0, 0}, v0{0, 1.1 + 1.32231, 0};
  double worst = 0;
  for (std::size_t k = 0; k < star1.size(); ++k) {
    const Position expected = keplerPosition(mu, r0, v0, (k + 1) * kStep);
    for (int i = 0; i < 3; ++i) {
      worst = std::max(worst, std::abs(star1[k][i] - star2[k][i] - expected[i]));
    }
  }
  EXPECT_LT(worst, 0.02);
}

// Both stars start at z = 0 with z velocity 1 and never pull each other out
// of level, so each z column reads step, 2 step, ..., 399 step.
TEST_F(WholeRun, StarsRiseTogetherOneStepAtATime) {
  for (const char* file : {"Star1.txt", "Star2.txt"}) {
    const auto lines = splitLines(readFile(file));
    ASSERT_EQ(lines.size(), 399u);
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const int thousandths = static_cast<int>(k + 1) * 25;
      std::string expected = std::to_string(thousandths / 1000);
      if (thousandths % 1000 != 0) {
        std::string fraction = std::to_string(1000 + thousandths % 1000).substr(1);
        fraction.erase(fraction.find_last_not_of('0') + 1);
        expected += "." + fraction;
      }
      ASSERT_EQ(lines[k].substr(40), std::string(20 - expected.size(), ' ') + expected)
          << file << " record " << k;
    }
  }
  EXPECT_EQ(system.S1.z, system.S2.z);
  EXPECT_EQ(system.es.z, 0.0);
  EXPECT_EQ(system.FS.z, 0.0);
}

TEST_F(WholeRun, LeavesTheRecordAtTheFinalTimeLevel) {
  ASSERT_EQ(planet.size(), 400u);
  EXPECT_EQ(system.step, kStep);
  EXPECT_EQ(system.xc1, system.S1.x);
  EXPECT_EQ(system.ycp, system.P.y);
  EXPECT_EQ(system.zc2, system.S2.z);
  // The last records belong to time 399 step; the record ends one step on.
  EXPECT_NEAR(system.S1.z, 400 * kStep, 1e-12);
  EXPECT_NEAR(star1.back()[2], 399 * kStep, kPrinted);
  for (const Vector* e : {&system.es, &system.e1, &system.e2}) {
    EXPECT_NEAR(std::sqrt(e->x * e->x + e->y * e->y + e->z * e->z), 1.0, 1e-15);
  }
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The planet's mass divides out of its own acceleration and does not enter
// the stars' at all.
TEST(PlanetMass, CancelsOutOfTheMotion) {
  const auto finalState = [](double massFactor) {
    const TempDir dir;
    const WorkingDirectory inDir(dir.path());
    TWOSTARS system;
    system.P.m *= massFactor;
    system.Verle();
    return system;
  };
  const TWOSTARS reference = finalState(1);
  for (const double factor : {1e-6, 3.0, 1e9}) {
    const TWOSTARS scaled = finalState(factor);
    EXPECT_TRUE(sameBits(scaled.S1.x, reference.S1.x) && sameBits(scaled.S1.y, reference.S1.y) &&
                sameBits(scaled.S2.x, reference.S2.x) && sameBits(scaled.S2.y, reference.S2.y))
        << "factor " << factor;
    // Scaling the mass only changes how the force rounds; over the run that
    // stays within a relative 1e-9 of the planet's final position.
    EXPECT_NEAR(scaled.P.x, reference.P.x, 1e-9 * std::abs(reference.P.x)) << "factor " << factor;
    EXPECT_NEAR(scaled.P.y, reference.P.y, 1e-9 * std::abs(reference.P.y)) << "factor " << factor;
    EXPECT_NEAR(scaled.P.z, reference.P.z, 1e-9 * std::abs(reference.P.z)) << "factor " << factor;
  }
}

// Two stars at one place with one velocity move together through the start
// step, and the first force evaluation finds no direction between them: the
// stars are not a number from then on, and the planet, which is pulled
// towards them, one step later; the sign bit of the default NaN is set.
TEST(Collision, StarsThatMeetTurnEveryBodyIntoNotANumber) {
  const TempDir dir;
  const WorkingDirectory inDir(dir.path());
  TWOSTARS system;
  system.S2.x = system.S1.x;
  system.VS2 = system.VS1;
  system.Verle();
  const std::string nan = "                -nan                -nan                -nan";
  const auto star1 = splitLines(readFile("Star1.txt"));
  const auto star2 = splitLines(readFile("Star2.txt"));
  const auto planet = splitLines(readFile("Planet.txt"));
  ASSERT_EQ(star1.size(), 399u);
  ASSERT_EQ(planet.size(), 400u);
  EXPECT_EQ(star1[0], star2[0]);
  EXPECT_EQ(star1[0].find("nan"), std::string::npos);
  EXPECT_EQ(planet[2].find("nan"), std::string::npos);
  for (std::size_t k = 1; k < star1.size(); ++k) {
    ASSERT_EQ(star1[k], nan) << k;
    ASSERT_EQ(star2[k], nan) << k;
  }
  for (std::size_t k = 3; k < planet.size(); ++k) ASSERT_EQ(planet[k], nan) << k;
}

}  // namespace
