// The shape of a run: its step and span, its time levels, and the three
// trajectory files it writes, each with its body and the level of its first
// record, and the length of a record. The system, the program, the checker,
// the plot command and the benchmarks take these facts from here.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

inline constexpr double kStep = 0.025;
inline constexpr int kSpan = 10;

// The run advances every body through time levels 0 to kLastLevel + 1 of
// its step and writes those up to kLastLevel: the planet's from level 0,
// the stars' from level 1, after the start step.
inline constexpr int kLastLevel = 399;

struct RunFile {
  std::string_view name;  // "Star1.txt"
  std::string_view body;  // the body's name in the checker's report, "Star1"
  int firstLevel;         // record k of the file holds level k + firstLevel
  constexpr int records() const { return kLastLevel - firstLevel + 1; }
};

inline constexpr std::array<RunFile, 3> kTrajectoryFiles = {
    {{"Star1.txt", "Star1", 1}, {"Star2.txt", "Star2", 1}, {"Planet.txt", "Planet", 0}}};

// A record: three numbers, each right-aligned in 20 columns, and "\n".
inline constexpr std::size_t kFieldWidth = 20;
inline constexpr std::size_t kRecordLength = 3 * kFieldWidth + 1;
