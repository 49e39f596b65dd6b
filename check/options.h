// The command line of twostars-check: [--tolerance D] [--tsv] [DIR].
#pragma once

#include <string>
#include <variant>

struct CheckOptions {
  double tolerance = 0.01;
  bool tsv = false;
  std::string dir;  // empty for the current directory
};

// A usage error: what is wrong, naming the argument.
struct UsageError {
  std::string message;
};

inline constexpr const char* kUsage = "twostars-check [--tolerance D] [--tsv] [DIR]";

std::variant<CheckOptions, UsageError> parseOptions(int argc, const char* const* argv);
