// The shape of a run: its step and span, its time levels, the three
// trajectory files it writes, each with its body and the level of its first
// record, and the length of a record. The system, the program, the checker,
// the plot command, the commands' help and the benchmarks take these facts
// from here.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

inline constexpr double kStep = 0.025;
inline constexpr int kSpan = 10;

// The passes of a run as the system counts them: the span over the step,
// formed in the extended format and truncated, which is the exact
// quotient's whole part. A quotient short of a whole number, by at least
// one part in the step's 53-bit significand, rounds up to it in a 64-bit
// significand only from 2^12 on, far beyond a run's passes.
constexpr int passesOf(int span, double step) {
  const auto bits = std::bit_cast<std::uint64_t>(step);
  const std::uint64_t significand = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1}
                                                                                  << 52;
  const int shift = 1075 - static_cast<int>(bits >> 52);  // step = significand / 2^shift
  return static_cast<int>((static_cast<std::uint64_t>(span) << shift) / significand);
}

// The run advances every body through time levels 0 to kLastLevel + 1 of
// its step and writes those up to kLastLevel: the planet's from level 0, the
// stars' from level 1, after the start step, one level a pass.
inline constexpr int kLastLevel = 399;
static_assert(kLastLevel == passesOf(kSpan, kStep));

inline constexpr const char* kStar1File = "Star1.txt";
inline constexpr const char* kStar2File = "Star2.txt";
inline constexpr const char* kPlanetFile = "Planet.txt";

struct RunFile {
  const char* name;   // the file's, kStar1File
  const char* body;   // the body's in the checker's report, "Star1"
  const char* label;  // the body's in the pictures and on the page, "Star 1"
  int firstLevel;     // record k of the file holds level k + firstLevel
  constexpr int records() const { return kLastLevel - firstLevel + 1; }
};

inline constexpr std::array<RunFile, 3> kTrajectoryFiles = {{{kStar1File, "Star1", "Star 1", 1},
                                                             {kStar2File, "Star2", "Star 2", 1},
                                                             {kPlanetFile, "Planet", "Planet", 0}}};

// A record: three numbers, each right-aligned in 20 columns, and "\n".
inline constexpr std::size_t kFieldWidth = 20;
inline constexpr std::size_t kRecordLength = 3 * kFieldWidth + 1;
