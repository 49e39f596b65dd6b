// The system's run against the same formulas evaluated by the compiler on the
// x87 unit: equal bit for bit, from the program's own initial state and from
// varied ones, shows that every right-hand side is evaluated in the extended
// format in the written order and rounded where it is stored.
#include "x87_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "temp_dir.h"
#include "twostars.h"
#include "varied_states.h"

namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

ReferenceBody reference(const InitialBody& body) {
  return {body.x, body.y, body.z, body.vx, body.vy, body.vz, body.m};
}

TEST(X87Reference, AgreesBitForBitWithTheRecord) {
  for (const InitialState& state : kVariedStates) {
    const TempDir dir;
    const WorkingDirectory inDir(dir.path());
    TWOSTARS system;
    place(state, system);
    system.Verle();

    ReferenceBody star1 = reference(state.star1), star2 = reference(state.star2),
                  planet = reference(state.planet);
    EXPECT_EQ(referenceRun(&star1, &star2, &planet), 399);
    const double expected[] = {star1.x, star1.y,  star1.z,  star2.x, star2.y,
                               star2.z, planet.x, planet.y, planet.z};
    const double actual[] = {system.S1.x, system.S1.y, system.S1.z, system.S2.x, system.S2.y,
                             system.S2.z, system.P.x,  system.P.y,  system.P.z};
    for (int i = 0; i < 9; ++i) {
      EXPECT_TRUE(sameBits(actual[i], expected[i]))
          << "coordinate " << i << ": " << actual[i] << " against " << expected[i];
    }
  }
}

// Rounding differences in a force are mostly absorbed where the positions are
// stored, so the force evaluation is compared on its own, on many states.
TEST(X87Reference, ForceEvaluationAgreesBitForBit) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> coordinate(-10, 10), exponent(-3, 19);
  const auto body = [&] {
    return ReferenceBody{coordinate(random),
                         coordinate(random),
                         coordinate(random),
                         0,
                         0,
                         0,
                         std::pow(10.0, exponent(random))};
  };
  for (int i = 0; i < 20000; ++i) {
    const ReferenceBody star1 = body(), star2 = body(), planet = body();
    TWOSTARS system;
    system.S1 = {star1.x, star1.y, star1.z, star1.m};
    system.S2 = {star2.x, star2.y, star2.z, star2.m};
    system.P = {planet.x, planet.y, planet.z, planet.m};
    system.changeforce();
    ReferenceForces f;
    referenceForces(&star1, &star2, &planet, &f);

    const Vector* vectors[] = {&system.es, &system.e1, &system.e2,
                               &system.FS, &system.F1, &system.F2};
    const double* expected[] = {f.es, f.e1, f.e2, f.fs, f.f1, f.f2};
    bool same = sameBits(system.rasts, f.rasts) && sameBits(system.rast1, f.rast1) &&
                sameBits(system.rast2, f.rast2);
    for (int v = 0; v < 6; ++v) {
      same = same && sameBits(vectors[v]->x, expected[v][0]) &&
             sameBits(vectors[v]->y, expected[v][1]) && sameBits(vectors[v]->z, expected[v][2]);
    }
    ASSERT_TRUE(same) << "state " << i;
  }
}

}  // namespace
