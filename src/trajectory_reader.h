// A trajectory file read back: the one grammar that every reader of the
// run's and the checker's files holds to, whatever platform wrote them.
//
// A file holds exactly the records that a run writes to it. A record is a
// line of three numbers, each right-aligned in its 20 columns, that ends in
// "\n" or "\r\n"; the last line too must end. A number is what printf's
// "%.6g" writes, with an exponent of two or three digits, that is
// -?D+(.D+)?(e[+-]DD(D)?), or inf, -inf, nan or -nan; and it lies within
// 1e300 in size, beyond which a picture's ranges would overflow and nothing
// a run writes is finite.
//
// A refusal names the file and, for a line, its number, as
// "FILE:LINE: what is wrong", the path shown as shownLine shows it and a
// field as shownValue does. Special files, a FIFO, a socket, a device or a
// directory, are refused before a byte is read, and reading stops at the
// first wrong line, never past the records plus one line of at most
// kLongestLine characters: no file can hold a reader up or fill its memory.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <vector>

class TrajectoryFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The longest line that is read through; a longer one is refused.
inline constexpr std::size_t kLongestLine = 1024;

// The largest size of a number in a file.
inline constexpr double kLargestNumber = 1e300;

using Coordinates = std::array<double, 3>;

// The file's records, of which it must hold exactly records.
std::vector<Coordinates> readTrajectoryFile(const std::filesystem::path& file, int records);

// The records of a run's three files in dir, in the order of
// kTrajectoryFiles.
std::array<std::vector<Coordinates>, 3> readTrajectoryFiles(const std::filesystem::path& dir);
