// The extended format's integer division, against the compiler's 128-bit
// division: the reciprocal of every kind of divisor, and quotients and
// remainders of every kind of dividend, exact divisions among them.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "extended.h"

namespace {

using extended_detail::divideWide;
using extended_detail::reciprocal;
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

TEST(WideDivision, QuotientAndRemainderAreExact) {
  std::mt19937_64 random(22);
  for (int i = 0; i < 1 << 20; ++i) {
    const uint64_t d = divisor(random, i);
    // A quotient and a remainder below d, the remainder often 0 or d - 1,
    // which make the dividend high:low, high below d.
    const uint64_t q = random() >> (i % 3 == 0 ? random() % 64 : 0);
    const uint64_t r = i % 5 == 0 ? 0 : i % 5 == 1 ? d - 1 : random() % d;
    const U128 n = U128{q} * d + r;
    const uint64_t high = static_cast<uint64_t>(n >> 64), low = static_cast<uint64_t>(n);
    ASSERT_LT(high, d);
    uint64_t remainder;
    const uint64_t quotient = divideWide(high, low, d, remainder);
    ASSERT_EQ(quotient, q) << std::hex << high << ":" << low << " / " << d;
    ASSERT_EQ(remainder, r) << std::hex << high << ":" << low << " / " << d;
    ASSERT_LT(remainder, d);
  }
}

}  // namespace
