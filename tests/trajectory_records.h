// Reads a trajectory file back as numbers, for tests of the motion.
#pragma once

#include <array>
#include <filesystem>
#include <vector>

using Position = std::array<double, 3>;

// Every record of the file, in order; throws when a line is not three numbers.
std::vector<Position> readTrajectory(const std::filesystem::path& file);
