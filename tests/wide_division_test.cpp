// The extended format's integer division, against the compiler's 128-bit
// division: the reciprocal of every kind of divisor, and quotients and
// remainders of every kind of dividend, exact divisions among them; and the
// quotient's estimate with its bits below the unit, which must never exceed
// the exact quotient nor fall short of it by 2^-26 units.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "extended.h"

namespace {

using extended_detail::estimateQuotient;
using std::uint64_t;
__extension__ using U128 = unsigned __int128;

constexpr uint64_t kTop = uint64_t{1} << 63;

// Divisors with their top bit set: the ends of the range, powers of two and
// runs of ones, and random ones.
uint64_t divisor(std::mt19937_64& random, int i) {
  switch (i % 4) {
    case 0:
      return kTop | (random() >> (random() % 64));
    case 1:
      return kTop | (~uint64_t{0} << (random() % 64));
    case 2:
      return ~uint64_t{0} - (random() % 4096);
    default:
      return kTop | random();
  }
}

TEST(WideDivision, ReciprocalIsExact) {
  std::mt19937_64 random(21);
  for (int i = 0; i < 1 << 20; ++i) {
    const uint64_t d = i < 4096 ? kTop + static_cast<uint64_t>(i) : divisor(random, i);
    const uint64_t expected = static_cast<uint64_t>(~U128{0} / d);  // less 2^64
    ASSERT_EQ(reciprocal(d), expected) << std::hex << d;
  }
}

// A quotient and a remainder below d, the remainder often 0 or d - 1,
// which make the dividend q d + r, high:low with high below d.
struct Division {
  uint64_t high, low, quotient, remainder;
};

Division division(std::mt19937_64& random, int i, uint64_t d) {
  const uint64_t q = random() >> (i % 3 == 0 ? random() % 64 : 0);
  const uint64_t r = i % 5 == 0 ? 0 : i % 5 == 1 ? d - 1 : random() % d;
  const U128 n = U128{q} * d + r;
  return {static_cast<uint64_t>(n >> 64), static_cast<uint64_t>(n), q, r};
}

TEST(WideDivision, QuotientAndRemainderAreExact) {
  std::mt19937_64 random(22);
  for (int i = 0; i < 1 << 20; ++i) {
    const uint64_t d = divisor(random, i);
    const Division n = division(random, i, d);
    ASSERT_LT(n.high, d);
    uint64_t remainder;
    const uint64_t quotient = divideWide(n.high, n.low, d, remainder);
    ASSERT_EQ(quotient, n.quotient) << std::hex << n.high << ":" << n.low << " / " << d;
    ASSERT_EQ(remainder, n.remainder) << std::hex << n.high << ":" << n.low << " / " << d;
    ASSERT_LT(remainder, d);
  }
}

// The exact quotient with 64 bits below its unit is q:floor(r 2^64 / d).
// Divisors at the ends of the reciprocal's chords, where its seed is
// poorest, come first.
TEST(WideDivision, QuotientEstimateFallsShortByLessThan2ToTheMinus26) {
  std::mt19937_64 random(23);
  for (int i = 0; i < 1 << 20; ++i) {
    const uint64_t chordEnd = (uint64_t{256} + static_cast<uint64_t>(i % 256)) << 55;
    const uint64_t d =
        i < 4096 ? chordEnd + (i % 2 == 0 ? random() % 64 : (uint64_t{1} << 55) - 1 - random() % 64)
                 : divisor(random, i);
    const Division n = division(random, i, d);
    const uint64_t fraction = static_cast<uint64_t>((U128{n.remainder} << 64) / d);
    const U128 exact = (U128{n.quotient} << 64) | fraction;
    const Wide estimate = estimateQuotient(n.high, n.low, d);
    const U128 estimated = (U128{estimate.high} << 64) | estimate.low;
    ASSERT_LE(estimated, exact) << std::hex << n.high << ":" << n.low << " / " << d;
    ASSERT_LT(exact - estimated, U128{1} << 38) << std::hex << n.high << ":" << n.low << " / " << d;
  }
}

}  // namespace
