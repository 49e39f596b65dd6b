#include "three_bodies.h"

#include "twostars.h"

namespace {

Vec3 vec(const Vector& v) { return {v.x, v.y, v.z}; }

}  // namespace

ThreeBodies initialStateOfTheRun() {
  const TWOSTARS record;
  return {{vec(record.S1), vec(record.S2), vec(record.P)},
          {vec(record.VS1), vec(record.VS2), vec(record.VP)},
          {record.S1.m, record.S2.m, record.P.m},
          G,
          record.step};
}
