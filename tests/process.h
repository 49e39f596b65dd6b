// Runs the built programs as a user would, in a directory of the test's.
#pragma once

#include <sys/types.h>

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

struct RunSettings {
  // PRINTF_EXPONENT_DIGITS, or unset.
  std::optional<std::string> printfExponentDigits;
  // Further variables, each "NAME=VALUE".
  std::vector<std::string> environment;
  // Where standard output and standard error go instead of being captured,
  // or, for a started program, discarded.
  std::optional<std::filesystem::path> standardOutput;
  std::optional<std::filesystem::path> standardError;
  // Limits of the process's resources (RLIMIT_FSIZE, with SIGXFSZ ignored,
  // so that a write beyond the limit fails with EFBIG; RLIMIT_NOFILE), and
  // its umask.
  std::optional<long> fileSizeLimit;
  std::optional<long> openFilesLimit;
  std::optional<unsigned> umask;
};

// Runs argv[0] with the arguments argv in dir, with no input, and waits for
// it.
RunResult runProgram(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                     const RunSettings& settings = {});

// Starts argv[0] with the arguments argv in dir, its output discarded unless
// the settings send it to files, and returns at once with its process id.
pid_t startProgram(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                   const RunSettings& settings = {});

// Runs the twostars executable (named by TWOSTARS_EXECUTABLE) in dir.
RunResult runTwostars(const std::filesystem::path& dir,
                      const std::optional<std::string>& printfExponentDigits = std::nullopt);

// The trajectory files a run writes.
inline constexpr const char* kRunFiles[] = {"Star1.txt", "Star2.txt", "Planet.txt"};

// What a clean run of the program writes to the named file, one of
// kRunFiles, from one run made the first time it is asked for.
const std::string& cleanRunFile(const std::string& name);
