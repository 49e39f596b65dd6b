#include "trajectory_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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
  EXPECT_EQ(record(-max, std::copysign(nan, -1.0), -std::numeric_limits<double>::infinity()),
            "       -1.79769e+308                -nan                -inf\n");
}

}  // namespace
