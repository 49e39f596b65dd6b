#include "twostars.h"

#include "extended.h"
#include "run_shape.h"
#include "trajectory_file.h"

// Every right-hand side is evaluated in the extended format in the order
// written and rounded once when it is stored into a field, so each formula
// starts from ext() operands. A part that several formulas share, or one
// formula twice, is the same value however often it is formed, and is
// formed once.

namespace {

Extended ext(double value) { return Extended(value); }

// The separation a - b of two bodies and its length, whose square root is
// taken of the sum as a stored double.
struct Separation {
  Extended x, y, z;
  double length;
};

Separation separation(const Vector& a, const Vector& b) {
  const Extended dx = ext(a.x) - b.x, dy = ext(a.y) - b.y, dz = ext(a.z) - b.z;
  const double sum = dx * dx + dy * dy + dz * dz;
  return {dx, dy, dz, sqrt(ext(sum))};
}

// The next value of a coordinate by the Verlet scheme, from its current and
// previous values c and p and a kick, a force times the step squared, that
// moves a body of mass m against or along the coordinate. Two functions,
// not one with a negated kick: negating a NaN kick would flip the sign of a
// NaN result. Called, not inlined: nine coordinates a pass then run through
// one copy of the code, not nine.
[[gnu::noinline]] double stepAgainst(double c, double p, Extended kick, double m) {
  return ((ext(c) + c) - p) - kick / m;
}

[[gnu::noinline]] double stepAlong(double c, double p, Extended kick, double m) {
  return ((ext(c) + c) - p) + kick / m;
}

}  // namespace

TWOSTARS::TWOSTARS() : step(kStep) {
  S1.x = -1.5;
  S1.y = 0;
  S1.z = 0;
  S2.x = 1.8;
  S2.y = 0;
  S2.z = 0;
  VS1.x = 0;
  VS1.y = 1.1;
  VS1.z = 1;
  VS2.x = 0;
  VS2.y = -1.32231;
  VS2.z = 1;
  S1.m = 2.4e18;
  S2.m = 2e18;
  P.x = -0.5;
  P.y = 1;
  P.z = 0;
  P.m = 0.0002;
  VP.x = 0;
  VP.y = -0.2828427;
  VP.z = 0.2828427;
  rasts = separation(S1, S2).length;
  rast1 = separation(S1, P).length;
  rast2 = separation(S2, P).length;
}

void TWOSTARS::changeforce() {
  // The differences of the positions, each formed once for a distance and
  // its unit vector.
  const Separation stars = separation(S1, S2), star1 = separation(S1, P), star2 = separation(S2, P);
  rasts = stars.length;
  rast1 = star1.length;
  rast2 = star2.length;

  es.x = stars.x / rasts;
  es.y = stars.y / rasts;
  es.z = stars.z / rasts;
  e1.x = star1.x / rast1;
  e1.y = star1.y / rast1;
  e1.z = star1.z / rast1;
  e2.x = star2.x / rast2;
  e2.y = star2.y / rast2;
  e2.z = star2.z / rast2;

  // The masses' product and the squared distance of each force.
  const Extended pullS = ext(S1.m) * G * S2.m, squareS = ext(rasts) * rasts;
  const Extended pull1 = ext(S1.m) * G * P.m, square1 = ext(rast1) * rast1;
  const Extended pull2 = ext(S2.m) * G * P.m, square2 = ext(rast2) * rast2;
  FS.x = pullS * es.x / squareS;
  FS.y = pullS * es.y / squareS;
  FS.z = pullS * es.z / squareS;
  F1.x = pull1 * e1.x / square1;
  F1.y = pull1 * e1.y / square1;
  F1.z = pull1 * e1.z / square1;
  F2.x = pull2 * e2.x / square2;
  F2.y = pull2 * e2.y / square2;
  F2.z = pull2 * e2.z / square2;
}

void TWOSTARS::SaveFileStar1(const char* filename) {
  appendTrajectoryRecord(filename, S1.x, S1.y, S1.z);
}

void TWOSTARS::SaveFileStar2(const char* filename) {
  appendTrajectoryRecord(filename, S2.x, S2.y, S2.z);
}

void TWOSTARS::SaveFilePlanet(const char* filename) {
  appendTrajectoryRecord(filename, P.x, P.y, P.z);
}

void TWOSTARS::Verle() {
  SaveFilePlanet(kPlanetFile);

  xp2 = S2.x;
  xp1 = S1.x;
  yp2 = S2.y;
  yp1 = S1.y;
  zp2 = S2.z;
  zp1 = S1.z;
  xpp = P.x;
  ypp = P.y;
  zpp = P.z;

  // The start step's common factors, kept in the extended format as parts of
  // the right-hand sides below; the distances are the constructor's.
  const Extended h = ext(step) * step * 0.5 * G;
  const Extended Cs = ext(rasts) * rasts * rasts;
  const Extended C1 = ext(rast1) * rast1 * rast1;
  const Extended C2 = ext(rast2) * rast2 * rast2;
  xc1 = (ext(xp1) + ext(VS1.x) * step) - (h * S2.m * (ext(S1.x) - S2.x)) / Cs;
  xc2 = (ext(xp2) + ext(VS2.x) * step) + (h * S1.m * (ext(S1.x) - S2.x)) / Cs;
  xcp = (ext(xpp) + ext(VP.x) * step) +
        h * ((ext(S1.x) - P.x) * S1.m / C1 + (ext(S2.x) - P.x) * S2.m / C2);
  yc1 = (ext(yp1) + ext(VS1.y) * step) - (h * S2.m * (ext(S1.y) - S2.y)) / Cs;
  yc2 = (ext(yp2) + ext(VS2.y) * step) + (h * S1.m * (ext(S1.y) - S2.y)) / Cs;
  ycp = (ext(ypp) + ext(VP.y) * step) +
        h * ((ext(S1.y) - P.y) * S1.m / C1 + (ext(S2.y) - P.y) * S2.m / C2);
  zc1 = (ext(zp1) + ext(VS1.z) * step) - (h * S2.m * (ext(S1.z) - S2.z)) / Cs;
  zc2 = (ext(zp2) + ext(VS2.z) * step) + (h * S1.m * (ext(S1.z) - S2.z)) / Cs;
  zcp = (ext(zpp) + ext(VP.z) * step) +
        h * ((ext(S1.z) - P.z) * S1.m / C1 + (ext(S2.z) - P.z) * S2.m / C2);

  S2.x = xc2;
  S2.y = yc2;
  S1.x = xc1;
  S1.y = yc1;
  S2.z = zc2;
  S1.z = zc1;
  P.x = xcp;
  P.y = ycp;
  P.z = zcp;

  // The span over the step in the extended format lies just below 400, so
  // there are 399 passes.
  const int time = kSpan;
  const int amount = (Extended(time) / step).truncated();
  for (int t = 0; t < amount; ++t) {
    SaveFileStar1(kStar1File);
    SaveFileStar2(kStar2File);
    SaveFilePlanet(kPlanetFile);

    changeforce();

    // The stars' shared force times the step squared; star 1 is pulled
    // against it and star 2 along it.
    const Extended kickX = (ext(FS.x) * step) * step;
    const Extended kickY = (ext(FS.y) * step) * step;
    const Extended kickZ = (ext(FS.z) * step) * step;
    S1.x = stepAgainst(xc1, xp1, kickX, S1.m);
    S1.y = stepAgainst(yc1, yp1, kickY, S1.m);
    S1.z = stepAgainst(zc1, zp1, kickZ, S1.m);
    xp1 = xc1;
    xc1 = S1.x;
    yp1 = yc1;
    yc1 = S1.y;
    zp1 = zc1;
    zc1 = S1.z;

    S2.x = stepAlong(xc2, xp2, kickX, S2.m);
    S2.y = stepAlong(yc2, yp2, kickY, S2.m);
    S2.z = stepAlong(zc2, zp2, kickZ, S2.m);
    xp2 = xc2;
    xc2 = S2.x;
    yp2 = yc2;
    yc2 = S2.y;
    zp2 = zc2;
    zc2 = S2.z;

    P.x = stepAlong(xcp, xpp, ((ext(F1.x) + F2.x) * step) * step, P.m);
    P.y = stepAlong(ycp, ypp, ((ext(F1.y) + F2.y) * step) * step, P.m);
    P.z = stepAlong(zcp, zpp, ((ext(F1.z) + F2.z) * step) * step, P.m);
    xpp = xcp;
    xcp = P.x;
    ypp = ycp;
    ycp = P.y;
    zpp = zcp;
    zcp = P.z;
  }
}
