// Runs the system from varied initial states, set through its public fields,
// and prints the final positions bit for bit, one state a line: builds for
// different compilers and processors must print the same. It writes the
// trajectory files of each run into the working directory.
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "twostars.h"
#include "varied_states.h"

namespace {

void print(double value) { std::printf(" %016" PRIx64, std::bit_cast<std::uint64_t>(value)); }

}  // namespace

int main() {
  for (const InitialState& state : kVariedStates) {
    TWOSTARS system;
    place(state, system);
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
