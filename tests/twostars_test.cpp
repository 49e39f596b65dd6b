// The system's initial state, its start step and its force evaluation.
#include "twostars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "notation.h"
#include "temp_dir.h"

namespace {

double length(const Vector& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

std::string text(double value) {
  char number[kMaxNumberLength];
  return std::string(number, formatNumber(value, 3, number));
}

std::vector<std::string> fields(const std::string& line) {
  return {line.substr(0, 20), line.substr(20, 20), line.substr(40, 20)};
}

std::string column(double value) { return std::string(20 - text(value).size(), ' ') + text(value); }

TEST(InitialState, InstallsTheDistancesOfTheInitialPositions) {
  const TempDir dir;
  const WorkingDirectory inDir(dir.path());
  const TWOSTARS system;

  EXPECT_EQ(system.step, 0.025);
  // 1.8 is not a binary fraction: -1.5 - 1.8 is exact in the extended
  // format, but its square is rounded before the root is taken, and the root
  // lands one unit above the double nearest 3.3.
  EXPECT_EQ(system.rasts, std::nextafter(3.3, 4.0));
  EXPECT_EQ(system.rast1, std::sqrt(2.0));
  EXPECT_EQ(system.rast2, std::sqrt(6.29));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "construction wrote a file";
}

// A force evaluation on chosen positions, checked against Newton's law with
// the directions worked out by hand.
TEST(ChangeForce, PullsEachBodyTowardsItsAttractor) {
  const struct {
    Vector s1, s2, p;
  } cases[] = {
      {{-1.5, 0, 0, 2.4e18}, {1.8, 0, 0, 2e18}, {-0.5, 1, 0, 0.0002}},
      {{0, 0, 4, 1e18}, {0, 0, -1, 3e18}, {2, -3, 0.5, 1}},
      {{1e-3, 2e-3, -5e-3, 5e17}, {-7, 11, 13, 5e17}, {1e-3, 2e-3, 5e-3, 1e-9}},
  };
  for (const auto& c : cases) {
    TWOSTARS system;
    system.S1 = c.s1;
    system.S2 = c.s2;
    system.P = c.p;
    system.changeforce();

    const auto check = [](const Vector& from, const Vector& to, double distance, const Vector& e,
                          const Vector& force, double strength) {
      const double d[] = {to.x - from.x, to.y - from.y, to.z - from.z};
      const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      const double unit[] = {e.x, e.y, e.z};
      const double pull[] = {force.x, force.y, force.z};
      // Only rounding separates the system's extended evaluation from this
      // double one: a few units in the last place.
      const double tolerance = 1e-14;
      EXPECT_NEAR(distance, r, tolerance * r);
      EXPECT_NEAR(length(e), 1.0, tolerance);
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(unit[i], d[i] / r, tolerance);
        EXPECT_NEAR(pull[i], strength / (r * r) * d[i] / r, tolerance * strength / (r * r));
      }
    };
    check(c.s2, c.s1, system.rasts, system.es, system.FS, G * c.s1.m * c.s2.m);
    check(c.p, c.s1, system.rast1, system.e1, system.F1, G * c.s1.m * c.p.m);
    check(c.p, c.s2, system.rast2, system.e2, system.F2, G * c.s2.m * c.p.m);
  }
}

TEST(ChangeForce, ABodyOnAStarGivesNotANumberOnlyForThatPair) {
  TWOSTARS system;
  system.P.x = system.S1.x;
  system.P.y = system.S1.y;
  system.P.z = system.S1.z;
  system.changeforce();
  EXPECT_EQ(system.rast1, 0.0);
  EXPECT_TRUE(std::isnan(system.e1.x) && std::isnan(system.F1.y));
  EXPECT_TRUE(std::isfinite(system.FS.x) && std::isfinite(system.F2.x));
}

class StartStep : public ::testing::Test {
 protected:
  StartStep() {
    TWOSTARS system;
    system.Verle();
    star1 = splitLines(readFile("Star1.txt"));
    star2 = splitLines(readFile("Star2.txt"));
    planet = splitLines(readFile("Planet.txt"));
  }

  TempDir dir;
  WorkingDirectory inDir{dir.path()};
  std::vector<std::string> star1, star2, planet;
};

// x(step) = x(0) + v(0) step + a(0) step^2 / 2, with the initial
// accelerations of Newton's law written out.
TEST_F(StartStep, FirstRecordsHoldTheTaylorStep) {
  const double step = 0.025;
  const double half = 0.5 * step * step;
  const double stars = 3.3;
  ASSERT_FALSE(star1.empty());
  ASSERT_FALSE(star2.empty());
  ASSERT_GE(planet.size(), 2u);

  EXPECT_EQ(fields(star1[0]),
            (std::vector<std::string>{column(-1.5 + half * 12.0 / (stars * stars)),
                                      column(1.1 * step), column(step)}));
  EXPECT_EQ(fields(star2[0]), (std::vector<std::string>{column(1.8 - half * 14.4 / (stars * stars)),
                                                        column(-1.32231 * step), column(step)}));

  // The planet sees star 1 at (-1, -1, 0) and star 2 at (2.3, -1, 0).
  const double r1 = std::sqrt(2.0), r2 = std::sqrt(6.29);
  const double ax = 14.4 * -1.0 / (r1 * r1 * r1) + 12.0 * 2.3 / (r2 * r2 * r2);
  const double ay = 14.4 * -1.0 / (r1 * r1 * r1) + 12.0 * -1.0 / (r2 * r2 * r2);
  EXPECT_EQ(planet[0], "                -0.5                   1                   0");
  EXPECT_EQ(fields(planet[1]), (std::vector<std::string>{column(-0.5 + half * ax),
                                                         column(1 + -0.2828427 * step + half * ay),
                                                         column(0.2828427 * step)}));
  EXPECT_NEAR(-0.5 + half * ax, -0.501, 1e-4);
  EXPECT_NEAR(1 + -0.2828427 * step + half * ay, 1 - 0.0089, 1e-4);
}

}  // namespace
