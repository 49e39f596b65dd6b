#include "wide.h"

#include <array>

using std::uint16_t;
using std::uint64_t;

namespace {

// floor((2^19 - 3 * 2^8) / d9) for the top nine bits d9 = 256 + i of a
// divisor: its reciprocal to 11 bits, from below.
constexpr auto kReciprocalSeeds = [] {
  std::array<uint16_t, 256> seeds{};
  for (unsigned i = 0; i < 256; ++i) seeds[i] = static_cast<uint16_t>((524288 - 768) / (256 + i));
  return seeds;
}();

}  // namespace

// From the seed by two steps of Newton's iteration on parts of the divisor,
// one on all of it, and an exact last step.
uint64_t reciprocal(uint64_t divisor) {
  const uint64_t d40 = (divisor >> 24) + 1;
  const uint64_t v0 = kReciprocalSeeds[(divisor >> 55) - 256];
  const uint64_t v1 = (v0 << 11) - ((v0 * v0 * d40) >> 40) - 1;
  const uint64_t v2 = (v1 << 13) + ((v1 * ((uint64_t{1} << 60) - v1 * d40)) >> 47);
  const uint64_t odd = uint64_t{0} - (divisor & 1);
  const uint64_t d63 = (divisor >> 1) + (divisor & 1);
  const uint64_t e = ((v2 & odd) >> 1) - v2 * d63;
  const uint64_t v3 = (v2 << 31) + (multiplyHigh(v2, e) >> 1);
  const Wide last = addWide(multiplyWide(v3, divisor), {0, divisor});
  return v3 - last.high - divisor;
}

// Moller and Granlund's division by a reciprocal, which needs one
// correction at most.
uint64_t divideWide(uint64_t high, uint64_t low, uint64_t divisor, uint64_t& remainder) {
  const Wide estimate = addWide(multiplyWide(reciprocal(divisor), high), {high, low});
  uint64_t quotient = estimate.high + 1;
  uint64_t rest = low - quotient * divisor;
  const uint64_t over = rest > estimate.low;
  quotient -= over;
  rest += divisor & (uint64_t{0} - over);
  if (rest >= divisor) {
    ++quotient;
    rest -= divisor;
  }
  remainder = rest;
  return quotient;
}
