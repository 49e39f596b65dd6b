// Runs the built programs as a user would, in a directory of the test's.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct RunResult {
  int exitStatus;  // -1 when the program did not exit normally
  std::string standardOutput;
  std::string standardError;
};

// The path of a built program, named by the given variable of the test's
// environment.
std::string programFromEnvironment(const char* variable);

// Runs argv[0] with the arguments argv in dir, with no input, with
// PRINTF_EXPONENT_DIGITS set to the given value or unset, and waits for it.
// Standard output goes to stdoutPath instead of being captured, when given.
RunResult runProgram(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                     const std::optional<std::string>& printfExponentDigits = std::nullopt,
                     const std::optional<std::filesystem::path>& stdoutPath = std::nullopt);

// Runs the twostars executable (named by TWOSTARS_EXECUTABLE) in dir.
RunResult runTwostars(const std::filesystem::path& dir,
                      const std::optional<std::string>& printfExponentDigits = std::nullopt);
