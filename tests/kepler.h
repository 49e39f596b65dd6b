// The analytic relative orbit of two bodies, for tests of the motion.
#pragma once

#include <array>

// The position at time t of a body that starts at r0 with velocity v0, both
// in the x-y plane, on an elliptic Kepler orbit about a centre of
// gravitational parameter mu at the origin.
std::array<double, 3> keplerPosition(double mu, const std::array<double, 3>& r0,
                                     const std::array<double, 3>& v0, double t);
