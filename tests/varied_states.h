// Initial states for runs that compare the system with other evaluations of
// the same scheme: the program's own, and varied ones set through the
// system's public fields.
#pragma once

#include "twostars.h"

struct InitialBody {
  double x, y, z, vx, vy, vz, m;
};

struct InitialState {
  InitialBody star1, star2, planet;
};

inline constexpr InitialState kVariedStates[] = {
    {{-1.5, 0, 0, 0, 1.1, 1, 2.4e18},
     {1.8, 0, 0, 0, -1.32231, 1, 2e18},
     {-0.5, 1, 0, 0, -0.2828427, 0.2828427, 0.0002}},
    {{-1, 0.3, 0.1, 0.2, 1.3, -0.4, 3e18},
     {2.1, -0.2, 0.7, -0.1, -1.1, 0.3, 1.7e18},
     {0.4, 1.9, -0.6, 0.9, -0.3, 0.2, 1e-3}},
    {{0.1, 0.2, 0.3, 0.01, 0.02, 0.03, 1e17},
     {5, -4, 3, -0.02, 0.01, 0, 9e17},
     {-7, 8, 9, 0.3, 0.3, -0.3, 5}},
    {{-2.75, 1e-3, -1e-3, 0, 1.5, 0.5, 2.5e18},
     {2.75, -1e-3, 1e-3, 0, -1.5, 0.5, 2.5e18},
     {0, 0.5, 0.25, 1.7, 0, 0, 7e-7}},
    // A close pass of the planet by a star, where forces grow large.
    {{-1, 0, 0, 0, 1, 0, 2e18}, {1, 0, 0, 0, -1, 0, 2e18}, {-0.9, 0.05, 0, 0.3, 0, 0, 1}},
    // Stars that meet: every body turns into the default NaN.
    {{-1.5, 0, 0, 0, 1.1, 1, 2.4e18},
     {-1.5, 0, 0, 0, 1.1, 1, 2e18},
     {-0.5, 1, 0, 0, -0.2828427, 0.2828427, 0.0002}},
};

// Puts a state into a freshly constructed system. The start step uses the
// distances of the initial positions, which the constructor works out only
// for its own; a force evaluation brings them up to date.
inline void place(const InitialState& state, TWOSTARS& system) {
  const auto set = [](const InitialBody& body, Vector& position, Vector& velocity) {
    position = {body.x, body.y, body.z, body.m};
    velocity = {body.vx, body.vy, body.vz, 0};
  };
  set(state.star1, system.S1, system.VS1);
  set(state.star2, system.S2, system.VS2);
  set(state.planet, system.P, system.VP);
  system.changeforce();
}
