/*
 * Checks the text of whole records, first against literal lines for ordinary and extreme values,
 * then against fields rebuilt from formatNumber for 100000 generated ones. The last test also
 * notes which number lengths came up, so that it fails if its values leave a length untried.
 */
#include "trajectory_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string record(double x, double y, double z, int exponentDigits = 3) {
  const TrajectoryRecord r = formatRecord(x, y, z, exponentDigits);
  return std::string(r.text, kRecordLength);
}

TEST(TrajectoryRecord, RightAlignsEachCoordinateInTwentyColumns) {
  EXPECT_EQ(record(-0.5, 1, 0), "                -0.5                   1                   0\n");
  EXPECT_EQ(record(0.00002, 2.5e6, -0.0, 2),
            "               2e-05             2.5e+06                  -0\n");
}

TEST(TrajectoryRecord, WidestNumbersStillLeaveTheColumnsInPlace) {
  const double max = std::numeric_limits<double>::max();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The largest double takes 13 characters, "-1.79769e+308", and so still leaves seven spaces of
  // the twenty.
  EXPECT_EQ(record(-max, std::copysign(nan, -1.0), -std::numeric_limits<double>::infinity()),
            "       -1.79769e+308                -nan                -inf\n");
}

// A field is placed from its number's text in words: every length from 1 to
// 13 characters, below and above eight, must come out as the number's own
// text after spaces.
TEST(TrajectoryRecord, EachFieldIsItsNumberAfterSpaces) {
  // The fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937_64 random(20261220);
  const auto field = [](double value) {
    std::string number(kMaxNumberLength, ' ');
    // formatNumber returns the length it wrote, and the buffer is cut to it.
    number.resize(formatNumber(value, 3, number.data()));
    return std::string(kFieldWidth - number.size(), ' ') + number;
  };
  bool seen[kMaxNumberLength + 1] = {};
  // Even rounds join a sign bit, an exponent field of 1003 to 1046, which less the bias of 1023 is
  // -20 to 23, and 52 random fraction bits. Odd rounds may also give NaNs and infinities.
  for (int i = 0; i < 100000; ++i) {
    // Magnitudes from 2^-20 to 2^24, where both notations meet, and any
    // bits at all.
    const std::uint64_t bits = i % 2 == 0 ? (random() & (std::uint64_t{1} << 63)) |
                                                ((1003 + random() % 44) << 52) | (random() >> 12)
                                          : random();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    // Dropping digits gives the shorter texts that random fractions seldom have.
    const double y = std::trunc(x * 1000) / 1000, z = std::round(x);
    const std::string fields[] = {field(x), field(y), field(z)};
    ASSERT_EQ(record(x, y, z), fields[0] + fields[1] + fields[2] + "\n") << std::hexfloat << x;
    // "-0.5" starts at column 16 of 20, which marks length 4.
    for (const std::string& f : fields) seen[kFieldWidth - f.find_first_not_of(' ')] = true;
  }
  for (std::size_t length = 1; length <= kMaxNumberLength; ++length)
    EXPECT_TRUE(seen[length]) << length;
}

}  // namespace
