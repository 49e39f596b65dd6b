// gnuplot, run in a directory of the command's own on the files there: it
// is given no path and no text from outside, only fixed names.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Whether a gnuplot is on the PATH.
bool gnuplotInstalled();

struct GnuplotRun {
  bool succeeded;
  // What it said on standard error, each message once however many frames
  // said it, and without its count of an animation's frames, which is no
  // news, nor its word on a path with no finite record, which the gap
  // warning has told.
  std::vector<std::string> messages;
};

// Runs gnuplot in work on the scripts there, in the order given. The
// pictures' texts are ASCII, so that no locale has it warn that it cannot
// convert them.
GnuplotRun runGnuplot(const std::filesystem::path& work, const std::vector<std::string>& scripts);
