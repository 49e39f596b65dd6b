// Runs the record from varied initial states, set through its public fields,
// and prints the final positions bit for bit, one state a line: builds for
// different compilers and processors must print the same. It writes the
// trajectory files of each run into the working directory.
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "twostars.h"

namespace {

struct Body {
  double x, y, z, vx, vy, vz, m;
};

struct State {
  Body star1, star2, planet;
};

constexpr State kStates[] = {
    {{-1.5, 0, 0, 0, 1.1, 1, 2.4e18}, {1.8, 0, 0, 0, -1.32231, 1, 2e18},
     {-0.5, 1, 0, 0, -0.2828427, 0.2828427, 0.0002}},
    {{-1, 0.3, 0.1, 0.2, 1.3, -0.4, 3e18}, {2.1, -0.2, 0.7, -0.1, -1.1, 0.3, 1.7e18},
     {0.4, 1.9, -0.6, 0.9, -0.3, 0.2, 1e-3}},
    {{0.1, 0.2, 0.3, 0.01, 0.02, 0.03, 1e17}, {5, -4, 3, -0.02, 0.01, 0, 9e17},
     {-7, 8, 9, 0.3, 0.3, -0.3, 5}},
    {{-2.75, 1e-3, -1e-3, 0, 1.5, 0.5, 2.5e18}, {2.75, -1e-3, 1e-3, 0, -1.5, 0.5, 2.5e18},
     {0, 0.5, 0.25, 1.7, 0, 0, 7e-7}},
    // A close pass of the planet by a star, where forces grow large.
    {{-1, 0, 0, 0, 1, 0, 2e18}, {1, 0, 0, 0, -1, 0, 2e18}, {-0.9, 0.05, 0, 0.3, 0, 0, 1}},
    // Stars that meet: every body turns into the default NaN.
    {{-1.5, 0, 0, 0, 1.1, 1, 2.4e18}, {-1.5, 0, 0, 0, 1.1, 1, 2e18},
     {-0.5, 1, 0, 0, -0.2828427, 0.2828427, 0.0002}},
};

void place(const Body& body, Vector& position, Vector& velocity) {
  position = {body.x, body.y, body.z, body.m};
  velocity = {body.vx, body.vy, body.vz, 0};
}

void print(double value) { std::printf(" %016" PRIx64, std::bit_cast<std::uint64_t>(value)); }

}  // namespace

int main() {
  for (const State& state : kStates) {
    TWOSTARS system;
    place(state.star1, system.S1, system.VS1);
    place(state.star2, system.S2, system.VS2);
    place(state.planet, system.P, system.VP);
    // The start step uses the initial positions' distances, which the
    // constructor works out only for its own.
    system.changeforce();
    system.Verle();
    for (const Vector* body : {&system.S1, &system.S2, &system.P}) {
      print(body->x);
      print(body->y);
      print(body->z);
    }
    std::printf("\n");
  }
  return 0;
}
