#include "notation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string format(double value, int exponentDigits) {
  char text[kMaxNumberLength];
  return std::string(text, formatNumber(value, exponentDigits, text));
}

struct NotationCase {
  double value;
  const char* threeDigits;
  const char* twoDigits;
};

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kMinNormal = std::numeric_limits<double>::min();
constexpr double kMinSubnormal = std::numeric_limits<double>::denorm_min();
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

const NotationCase kNotationCases[] = {
    {0.0002, "0.0002", "0.0002"},
    {0.00002, "2e-005", "2e-05"},
    {900000, "900000", "900000"},
    {1e6, "1e+006", "1e+06"},
    {2.5e6, "2.5e+006", "2.5e+06"},
    {-1.32231, "-1.32231", "-1.32231"},
    {0.2828427, "0.282843", "0.282843"},
    {2.5, "2.5", "2.5"},
    {3.0, "3", "3"},
    {-0.5, "-0.5", "-0.5"},
    {0.0, "0", "0"},
    {-0.0, "-0", "-0"},
    // The switch between notations follows the rounded value's exponent.
    {0.0001, "0.0001", "0.0001"},
    {0.0000999999, "9.99999e-005", "9.99999e-05"},
    {0.00009999995, "0.0001", "0.0001"},
    {999999.4, "999999", "999999"},
    {999999.5, "1e+006", "1e+06"},
    {99999.95, "99999.9", "99999.9"},
    // Exact binary ties go to the even digit.
    {123456.5, "123456", "123456"},
    {123457.5, "123458", "123458"},
    {1234565000.0, "1.23456e+009", "1.23456e+09"},
    {-1234575000.0, "-1.23458e+009", "-1.23458e+09"},
    // Rounded from the exact binary value, not from its shortest decimal:
    // 1.000005 lies above the tie and 1.000025 below it.
    {1.000005, "1.00001", "1.00001"},
    {1.000025, "1.00002", "1.00002"},
    // Three-digit exponents stay whole either way.
    {1e100, "1e+100", "1e+100"},
    {-kMax, "-1.79769e+308", "-1.79769e+308"},
    {kMax, "1.79769e+308", "1.79769e+308"},
    {kMinNormal, "2.22507e-308", "2.22507e-308"},
    {-kMinSubnormal, "-4.94066e-324", "-4.94066e-324"},
    {1e-99, "1e-099", "1e-99"},
    {kInf, "inf", "inf"},
    {-kInf, "-inf", "-inf"},
    {kNaN, "nan", "nan"},
    {std::copysign(kNaN, -1.0), "-nan", "-nan"},
};

TEST(Notation, WritesSixSignificantDigitsInGeneralNotation) {
  for (const NotationCase& c : kNotationCases) {
    EXPECT_EQ(format(c.value, 3), c.threeDigits) << "value " << c.value;
    EXPECT_EQ(format(c.value, 2), c.twoDigits) << "value " << c.value;
  }
}

// The C library's "%.6g" is correctly rounded here and writes two exponent
// digits; across random bit patterns the notation must agree with it exactly.
TEST(Notation, AgreesWithPrintfAcrossTheDoubleRange) {
  std::mt19937_64 random(20261220);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.6g", value);
    ASSERT_EQ(format(value, 2), expected) << "bits " << std::hex << bits;
  }
}

// The same on the numbers that fixed notation writes, which take their own
// exact path: random significands at every binary exponent of that range and
// just beyond it, and the neighbours of decimal powers and of ties at the
// sixth digit.
TEST(Notation, AgreesWithPrintfOnTheNumbersOfFixedNotation) {
  std::mt19937_64 random(20261221);
  const auto check = [](double value) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.6g", value);
    ASSERT_EQ(format(value, 2), expected) << std::hexfloat << value;
  };
  for (int i = 0; i < 1000000; ++i) {
    const std::uint64_t exponent = 1023 - 16 + random() % 38;
    const std::uint64_t bits =
        (random() & (std::uint64_t{1} << 63)) | (exponent << 52) | (random() >> 12);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    check(value);
  }
  for (double decimal = 1e-5; decimal < 1e7; decimal *= 10) {
    for (const double base :
         {decimal, 1.234565 * decimal, 9.999995 * decimal, 9.9999949 * decimal}) {
      double value = base;
      for (int step = 0; step < 8; ++step) value = std::nextafter(value, 0.0);
      for (int step = 0; step < 16; ++step, value = std::nextafter(value, 1e300)) check(value);
    }
  }
}

// Every six-digit number, whose digits are drawn from one product by
// successive hundredfolds, written as a whole number.
TEST(Notation, WritesEverySixDigitNumber) {
  for (int number = 100000; number < 1000000; ++number) {
    char text[kMaxNumberLength];
    const std::size_t length = formatNumber(number, 3, text);
    ASSERT_EQ(std::string(text, length), std::to_string(number));
  }
}

TEST(Notation, LengthNeverExceedsTheStatedMaximum) {
  const double widest[] = {-kMax, -kMinNormal, -kMinSubnormal, -1.23457e-100, -0.000123457};
  for (const double value : widest) {
    EXPECT_LE(format(value, 3).size(), kMaxNumberLength);
    EXPECT_LE(format(value, 2).size(), kMaxNumberLength);
  }
  EXPECT_EQ(format(-kMax, 3).size(), kMaxNumberLength);
}

TEST(Notation, ExponentDigitsFollowTheEnvironmentValue) {
  const struct {
    const char* value;
    int digits;
  } cases[] = {
      {nullptr, 3}, {"", 3},  {"3", 3}, {"x2", 3}, {" 2", 3},
      {"0", 2},     {"1", 2}, {"2", 2}, {"2x", 2}, {"10", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(exponentDigitsFor(c.value), c.digits) << (c.value ? c.value : "(unset)");
  }
}

}  // namespace
