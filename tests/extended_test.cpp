// The extended format against the x87 unit, bit for bit, in the manner of
// TestFloat: every operation and conversion on over a million operands from a
// fixed seed, drawn to reach the hard cases (rounding ties at 64 and at 53
// bits, cancellation, the edges of the double range, the format's own
// subnormals, zeros, infinities, NaNs and encodings the unit refuses).
// Where long double is not the x87 format the comparison reports itself
// skipped; the cases written out by hand below run everywhere.
#include "extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using std::uint16_t;
using std::uint64_t;

constexpr int kBias = 16383;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
constexpr int kOperands = 1 << 20;

#if defined(__x86_64__) || defined(__i386__)
constexpr bool kHardwareIsExtended = std::numeric_limits<long double>::digits == 64;
#else
constexpr bool kHardwareIsExtended = false;
#endif

bool same(Extended a, Extended b) {
  return a.signExponent() == b.signExponent() && a.significand() == b.significand();
}

std::string show(Extended a) {
  char text[40];
  std::snprintf(text, sizeof text, "%04x:%016llx", a.signExponent(),
                static_cast<unsigned long long>(a.significand()));
  return text;
}

std::string show(double a) {
  char text[40];
  std::snprintf(text, sizeof text, "%016llx",
                static_cast<unsigned long long>(std::bit_cast<uint64_t>(a)));
  return text;
}

uint64_t bitsOf(double a) { return std::bit_cast<uint64_t>(a); }

// The x87 format in memory: the significand, then sign and exponent.
long double hardware(Extended a) {
  long double value = 0;
  unsigned char bytes[sizeof(long double)] = {};
  const uint64_t significand = a.significand();
  const uint16_t signExponent = a.signExponent();
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &signExponent, 2);
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

Extended fromHardware(long double value) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &value, sizeof value);
  uint64_t significand;
  uint16_t signExponent;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&signExponent, bytes + 8, 2);
  return Extended::fromBits(signExponent, significand);
}

// Operands: each draw picks one of several kinds, some of them related to a
// first operand so that the pair lands on a hard case.
class Operands {
 public:
  explicit Operands(uint64_t seed) : random_(seed) {}

  uint64_t bits() { return random_(); }
  int below(int n) { return static_cast<int>(random_() % static_cast<uint64_t>(n)); }

  Extended special() {
    static const Extended kSpecials[] = {
        Extended::fromBits(0x0000, 0),                   // +0
        Extended::fromBits(0x8000, 0),                   // -0
        Extended::fromBits(0x7FFF, kIntegerBit),         // +inf
        Extended::fromBits(0xFFFF, kIntegerBit),         // -inf
        Extended::fromBits(0xFFFF, 0xC000000000000000),  // default NaN
        Extended::fromBits(0x7FFF, 0xC000000000000001),  // quiet NaN
        Extended::fromBits(0x7FFF, 0x8000000000000001),  // signalling NaN
        Extended::fromBits(0xFFFF, 0xA5A5A5A5A5A5A5A5),  // signalling NaN
        Extended::fromBits(0xFFFF, 0xC000000000000001),  // the same, negative
        Extended::fromBits(0x0000, 1),                   // smallest subnormal
        Extended::fromBits(0x8000, 0x7FFFFFFFFFFFFFFF),  // largest subnormal
        Extended::fromBits(0x0000, 0x8000000000000000),  // pseudo-denormal
        Extended::fromBits(0x7FFE, 0xFFFFFFFFFFFFFFFF),  // largest finite
        Extended::fromBits(0x0001, kIntegerBit),         // smallest normal
        Extended::fromBits(0x3FFF, 0x4000000000000000),  // unnormal
        Extended::fromBits(0x7FFF, 0),                   // pseudo-infinity
        Extended::fromBits(0x7FFF, 0x4000000000000000),  // pseudo-NaN
        Extended(1.0),
        Extended(-1.0),
    };
    return kSpecials[below(sizeof kSpecials / sizeof kSpecials[0])];
  }

  // Any double, NaNs and subnormals included.
  Extended anyDouble() { return Extended(std::bit_cast<double>(bits())); }

  // Any canonical value of the format across its whole exponent range.
  Extended anyExtended() {
    const uint16_t signExponent = static_cast<uint16_t>(bits());
    const uint64_t significand = bits();
    const int exponent = signExponent & 0x7FFF;
    return Extended::fromBits(
        signExponent, exponent == 0 ? significand & ~kIntegerBit : significand | kIntegerBit);
  }

  // A normal value with an exponent within spread of centre.
  Extended around(int centre, int spread) {
    const int exponent = centre - spread + below(2 * spread + 1);
    const bool negative = (bits() & 1) != 0;
    return Extended::fromBits(static_cast<uint16_t>((negative ? 0x8000 : 0) | exponent),
                              bits() | kIntegerBit);
  }

  // A value close to a: the same or a neighbouring exponent, the significand
  // a few units apart, the sign as chosen; their difference cancels heavily.
  Extended near(Extended a) {
    const int exponent = (a.signExponent() & 0x7FFF) + below(3) - 1;
    if (exponent <= 0 || exponent >= 0x7FFF) return anyExtended();
    const uint64_t significand =
        (a.significand() + static_cast<uint64_t>(below(9)) - 4) | kIntegerBit;
    return Extended::fromBits(static_cast<uint16_t>((bits() & 0x8000) | exponent), significand);
  }

  // A value whose lowest bit sits near the bit below a's last one, so that
  // a + b lands on or beside a rounding tie at 64 bits.
  Extended halfUnitOf(Extended a) {
    const int exponent = (a.signExponent() & 0x7FFF) - 64 + below(4) - 2;
    if (exponent <= 0) return anyExtended();
    const uint64_t low = static_cast<uint64_t>(below(3));
    return Extended::fromBits(static_cast<uint16_t>((bits() & 0x8000) | exponent),
                              kIntegerBit | (low == 2 ? bits() : low));
  }

  // Odd integers of 33 bits, whose products have 65 or 66 bits and so land
  // on or beside ties at 64 bits.
  Extended oddInteger() {
    return Extended(static_cast<double>((bits() & 0xFFFFFFFF) | (uint64_t{1} << 32) | 1));
  }

  // A value whose significand ends in a tie at 53 bits, or one unit of the
  // 64 bits beside it; exponents across the doubles' normal, subnormal and
  // overflow ranges.
  Extended doubleTie() {
    static const int kCentres[] = {kBias,        kBias + 1023, kBias - 1022, kBias - 1022 - 30,
                                   kBias - 1074, kBias + 1024};
    const Extended base = around(kCentres[below(6)], 3);
    // The tie's position moves with the subnormal shift below 2^-1022.
    const int exponent = (base.signExponent() & 0x7FFF) - kBias;
    const int dropped = 11 + (exponent < -1022 ? std::min(-1022 - exponent, 53) : 0);
    const uint64_t half = uint64_t{1} << (dropped - 1);
    const uint64_t kept = base.significand() & ~((half << 1) - 1);
    const uint64_t nudges[] = {0, 1, uint64_t(-1)};
    return Extended::fromBits(base.signExponent(), (kept | half) + nudges[below(3)]);
  }

  // A power of two or a neighbour of one, where a difference loses a bit
  // to normalisation and its rounding turns on the bits shifted out.
  Extended powerOfTwo() {
    const uint64_t significands[] = {kIntegerBit, kIntegerBit | 1, ~uint64_t{0}};
    const Extended base = around(kBias, 70);
    return Extended::fromBits(base.signExponent(), significands[below(3)]);
  }

  Extended first() {
    switch (below(10)) {
      case 0:
        return special();
      case 1:
      case 2:
        return anyDouble();
      case 3:
        return around(kBias, 70);
      case 4:
        return powerOfTwo();
      case 5:
        // About the format's smallest normal numbers and its subnormals.
        return below(2) == 0 ? around(40, 40) : anyExtended();
      default:
        return anyExtended();
    }
  }

  Extended second(Extended a) {
    switch (below(10)) {
      case 0:
        return special();
      case 1:
        return anyDouble();
      case 2:
      case 3:
        return near(a);
      case 4:
      case 5:
        return halfUnitOf(a);
      case 6:
        return below(2) == 0 ? around((a.signExponent() & 0x7FFF), 2) : around(kBias, 1);
      default:
        return anyExtended();
    }
  }

 private:
  std::mt19937_64 random_;
};

using Binary = std::function<Extended(Extended, Extended)>;
using HardwareBinary = std::function<long double(long double, long double)>;

void compareBinary(const char* name, const Binary& ours, const HardwareBinary& theirs,
                   uint64_t seed) {
  Operands draw(seed);
  int mismatches = 0;
  for (int i = 0; i < kOperands && mismatches < 10; ++i) {
    Extended a = draw.first();
    Extended b = draw.second(a);
    if (i % 16 == 0) {
      a = draw.oddInteger();
      b = draw.oddInteger();
    }
    if (i % 2 == 1) std::swap(a, b);
    const Extended expected = fromHardware(theirs(hardware(a), hardware(b)));
    const Extended actual = ours(a, b);
    if (!same(actual, expected)) {
      ++mismatches;
      ADD_FAILURE() << name << "(" << show(a) << ", " << show(b) << "): " << show(actual)
                    << ", the unit gives " << show(expected);
    }
    // The same result stored into a double, near whose range limits many
    // of the drawn operands lie.
    const double expectedDouble = static_cast<double>(theirs(hardware(a), hardware(b)));
    if (bitsOf(static_cast<double>(actual)) != bitsOf(expectedDouble) &&
        !std::isnan(expectedDouble)) {
      ++mismatches;
      ADD_FAILURE() << name << "(" << show(a) << ", " << show(b)
                    << ") stored: " << show(static_cast<double>(actual)) << ", the unit gives "
                    << show(expectedDouble);
    }
  }
}

class AgainstTheUnit : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kHardwareIsExtended) {
      GTEST_SKIP() << "this machine's long double is not the x87 extended format";
    }
  }
};

TEST_F(AgainstTheUnit, Addition) {
  compareBinary("add", std::plus<Extended>(), std::plus<long double>(), 1);
}

TEST_F(AgainstTheUnit, Subtraction) {
  compareBinary("subtract", std::minus<Extended>(), std::minus<long double>(), 2);
}

TEST_F(AgainstTheUnit, Multiplication) {
  compareBinary("multiply", std::multiplies<Extended>(), std::multiplies<long double>(), 3);
}

TEST_F(AgainstTheUnit, Division) {
  compareBinary("divide", std::divides<Extended>(), std::divides<long double>(), 4);
}

// Operands for the square root: any value, values just around squares of
// numbers with a 65th bit set (the roots land beside ties at 64 bits), and
// doubles, as the program takes roots of, whose stored roots are rounded
// twice.
TEST_F(AgainstTheUnit, SquareRoot) {
  Operands draw(5);
  int mismatches = 0;
  for (int i = 0; i < kOperands && mismatches < 10; ++i) {
    Extended a = draw.first();
    if (i % 16 == 3) {
      // Significands at the top of their range, whose roots reach the top of
      // the 64 bits.
      a = Extended::fromBits(static_cast<uint16_t>(kBias + draw.below(4)),
                             ~uint64_t{0} - static_cast<uint64_t>(draw.below(4)));
    } else if (i % 4 == 1) {
      __extension__ typedef unsigned __int128 Wide;
      const Wide root = (Wide{draw.bits()} << 1) | 1 | (Wide{1} << 64);
      const Wide square = root * root;  // 130 bits, of which the top 64 are kept
      const uint64_t top =
          static_cast<uint64_t>(square >> 66) + static_cast<uint64_t>(draw.below(3)) - 1;
      a = Extended::fromBits(static_cast<uint16_t>(kBias + draw.below(4)), top | kIntegerBit);
    } else if (i % 4 == 2) {
      a = Extended(std::abs(std::bit_cast<double>(draw.bits())));
    }
    const long double unit = std::sqrt(hardware(a));
    const Extended expected = fromHardware(unit);
    const Extended actual = sqrt(a);
    if (!same(actual, expected) ||
        bitsOf(static_cast<double>(actual)) != bitsOf(static_cast<double>(unit))) {
      ++mismatches;
      ADD_FAILURE() << "sqrt(" << show(a) << "): " << show(actual) << ", the unit gives "
                    << show(expected);
    }
  }
}

// An operation with a double unpacks the double directly; it must give
// what the operation gives with the double converted, for every double:
// normal, subnormal, zero, infinite or not a number.
TEST(ExtendedFormat, TakesADoubleOperandAsItsConversion) {
  Operands draw(7);
  for (int i = 0; i < kOperands; ++i) {
    const Extended a = draw.first();
    const double b =
        i % 2 == 0 ? std::bit_cast<double>(draw.bits()) : static_cast<double>(draw.first());
    const Extended c(b);
    const struct {
      const char* name;
      Extended mixed, converted;
    } results[] = {
        {"+", a + b, a + c}, {"-", a - b, a - c}, {"*", a * b, a * c}, {"/", a / b, a / c}};
    for (const auto& r : results) {
      ASSERT_TRUE(same(r.mixed, r.converted))
          << show(a) << " " << r.name << " " << show(b) << ": " << show(r.mixed) << ", with "
          << show(c) << " " << show(r.converted);
    }
  }
}

TEST_F(AgainstTheUnit, Conversions) {
  Operands draw(6);
  int mismatches = 0;
  for (int i = 0; i < kOperands && mismatches < 10; ++i) {
    const double d = std::bit_cast<double>(draw.bits());
    if (!same(Extended(d), fromHardware(static_cast<long double>(d)))) {
      ++mismatches;
      ADD_FAILURE() << "from double " << show(d) << ": " << show(Extended(d));
    }
    const int n = static_cast<int>(draw.bits());
    if (!same(Extended(n), fromHardware(static_cast<long double>(n)))) {
      ++mismatches;
      ADD_FAILURE() << "from int " << n << ": " << show(Extended(n));
    }
    const Extended e = i % 2 == 0 ? draw.doubleTie() : draw.first();
    if (bitsOf(static_cast<double>(e)) != bitsOf(static_cast<double>(hardware(e)))) {
      ++mismatches;
      ADD_FAILURE() << "to double " << show(e) << ": " << show(static_cast<double>(e))
                    << ", the unit gives " << show(static_cast<double>(hardware(e)));
    }
    // Only values that fit an int have a defined C++ conversion to compare.
    const Extended t = draw.around(kBias + draw.below(32) - 1, 0);
    const long double value = hardware(t);
    if (std::abs(value) < 2147483648.0L && t.truncated() != static_cast<int>(value)) {
      ++mismatches;
      ADD_FAILURE() << "truncate " << show(t) << ": " << t.truncated();
    }
  }
}

// The cases that decide the program's own figures and special values,
// written out so that they are checked on every platform.
TEST(ExtendedFormat, StepCountFallsJustBelowFourHundred) {
  EXPECT_EQ((Extended(10) / 0.025).truncated(), 399);
  EXPECT_EQ(static_cast<double>(Extended(10) / 0.025), 400.0);
}

TEST(ExtendedFormat, StoredSquareRootIsRoundedTwice) {
  // The root of this double, rounded to 64 bits and then to 53, differs
  // from the root rounded once.
  const double twice =
      static_cast<double>(sqrt(Extended(std::bit_cast<double>(0x3FF0000000000003ull))));
  EXPECT_NE(bitsOf(twice), bitsOf(std::sqrt(std::bit_cast<double>(0x3FF0000000000003ull))));
}

TEST(ExtendedFormat, InvalidOperationsGiveTheNegativeDefaultNaN) {
  const Extended inf(std::numeric_limits<double>::infinity());
  const Extended zero(0.0);
  for (const Extended result :
       {zero / zero, inf - inf, zero * inf, inf / inf, sqrt(Extended(-2.0))}) {
    EXPECT_EQ(result.signExponent(), 0xFFFF);
    EXPECT_EQ(result.significand(), 0xC000000000000000);
    EXPECT_EQ(bitsOf(static_cast<double>(result)), 0xFFF8000000000000);
  }
}

TEST(ExtendedFormat, ZerosKeepTheirSigns) {
  const Extended plus(0.0), minus(-0.0), one(1.0);
  EXPECT_EQ(bitsOf(static_cast<double>(minus + minus)), bitsOf(-0.0));
  EXPECT_EQ(bitsOf(static_cast<double>(minus + plus)), bitsOf(0.0));
  EXPECT_EQ(bitsOf(static_cast<double>(one - one)), bitsOf(0.0));
  EXPECT_EQ(bitsOf(static_cast<double>(minus * one)), bitsOf(-0.0));
  EXPECT_EQ(bitsOf(static_cast<double>(sqrt(minus))), bitsOf(-0.0));
  EXPECT_EQ(bitsOf(static_cast<double>(one / Extended(-std::numeric_limits<double>::infinity()))),
            bitsOf(-0.0));
}

TEST(ExtendedFormat, StoresOverflowAndUnderflowAsDoublesDo) {
  const double max = std::numeric_limits<double>::max();
  EXPECT_EQ(static_cast<double>(Extended(max) * 2.0), std::numeric_limits<double>::infinity());
  EXPECT_EQ(static_cast<double>(Extended(max) * 2.0 / 4.0), max / 2);
  const double tiny = std::numeric_limits<double>::denorm_min();
  EXPECT_EQ(static_cast<double>(Extended(tiny) / 2.0), 0.0);         // a tie, to even
  EXPECT_EQ(static_cast<double>(Extended(tiny) * 1.5), 2 * tiny);    // a tie, to even
  EXPECT_EQ(static_cast<double>(Extended(tiny) / 4.0 * 4.0), tiny);  // exact in the format
}

TEST(ExtendedFormat, TruncatesTowardsZeroOrGivesTheIndefiniteInteger) {
  const struct {
    double value;
    int expected;
  } cases[] = {{2.9, 2},
               {-2.9, -2},
               {-0.5, 0},
               {2147483647.9, INT_MAX},
               {-2147483648.9, INT_MIN},
               {2147483648.0, INT_MIN},
               {-2147483649.0, INT_MIN},
               {std::numeric_limits<double>::infinity(), INT_MIN},
               {std::numeric_limits<double>::quiet_NaN(), INT_MIN}};
  for (const auto& c : cases) EXPECT_EQ(Extended(c.value).truncated(), c.expected) << c.value;
}

}  // namespace
