// The program reads PRINTF_EXPONENT_DIGITS from its environment once; CTest
// runs this test with the variable set and unset, and EXPECTED_EXPONENT_DIGITS
// says how many exponent digits the files must then carry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "temp_dir.h"
#include "trajectory_file.h"

namespace {

TEST(ExponentEnvironment, DecidesTheExponentDigitsOfTheFiles) {
  const char* digits = std::getenv("EXPECTED_EXPONENT_DIGITS");
  ASSERT_NE(digits, nullptr);
  const bool two = std::string(digits) == "2";
  const std::string small = two ? "2e-05" : "2e-005", large = two ? "-2.5e+06" : "-2.5e+006";
  const TempDir dir;
  const WorkingDirectory inDir(dir.path());
  appendTrajectoryRecord("Planet.txt", 0.00002, -2.5e6, 1e100);
  EXPECT_EQ(readFile("Planet.txt"), std::string(20 - small.size(), ' ') + small +
                                        std::string(20 - large.size(), ' ') + large +
                                        std::string(14, ' ') + "1e+100\n");
  EXPECT_FALSE(anyTrajectoryFileFailed());
}

}  // namespace
