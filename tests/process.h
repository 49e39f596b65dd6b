// Runs the built program as a user would, in a directory of the test's.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

struct RunResult {
  int exitStatus;  // -1 when the program did not exit normally
  std::string standardOutput;
  std::string standardError;
};

// Runs the twostars executable (named by TWOSTARS_EXECUTABLE in the test's
// environment) in dir, with PRINTF_EXPONENT_DIGITS set to the given value or
// unset, and waits for it.
RunResult runTwostars(const std::filesystem::path& dir,
                      const std::optional<std::string>& printfExponentDigits = std::nullopt);
