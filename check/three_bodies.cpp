/*
 * Copies the starting positions, velocities, masses, G and step out of a default-constructed
 * TWOSTARS, in BodyIndex order.
 */
#include "three_bodies.h"

#include "twostars.h"

namespace {

Vec3 vec(const Vector& v) { return {v.x, v.y, v.z}; }

}  // namespace

ThreeBodies initialStateOfTheRun() {
  const TWOSTARS system;
  return {{vec(system.S1), vec(system.S2), vec(system.P)},
          {vec(system.VS1), vec(system.VS2), vec(system.VP)},
          {system.S1.m, system.S2.m, system.P.m},
          G,
          system.step};
}
