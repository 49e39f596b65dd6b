// The command-line rules every twostars command follows, as the tools people
// already use do: --help prints the command's help and --version its name
// and the project's version, both on standard output with exit status 0;
// an unknown option or a stray argument gets one line on standard error,
// with the usage and a pointer to --help, and exit status 2. A command
// answers these before it touches any file.
#pragma once

#include <string>

struct CommandDescription {
  const char* name;       // as on a PATH, "twostars"
  const char* usage;      // the synopsis after the name, "[--help] [--version]"
  std::string (*help)();  // the rest of --help, after its "Usage:" line
};

inline constexpr int kUsageErrorStatus = 2;

// What a command's own parsing makes of its arguments, when it does not run.
enum class Answer { help, version };

// A usage error: what is wrong, naming the argument.
struct UsageError {
  std::string problem;
};

// Prints the answer on standard output; returns the exit status, 0, or 2 if
// standard output cannot take it.
int printAnswer(const CommandDescription& command, Answer answer);

// Prints "NAME: PROBLEM (usage: NAME USAGE; see NAME --help)" on standard
// error; returns the exit status 2.
int reportUsageError(const CommandDescription& command, const std::string& problem);

// The problem with an argument that is neither an option the command knows
// nor one it expects: "unknown option '--x'" or "unexpected argument 'x'";
// a lone "-" is an argument. The argument is shown as shownValue shows it.
std::string argumentProblem(const std::string& argument);

// "unexpected argument 'x'", for an operand too many, which after "--" is
// what every argument is.
std::string unexpectedArgument(const std::string& argument);

// For a command whose only arguments are --help and --version: answers the
// first argument, or reports it; returns the exit status.
int answerArguments(const CommandDescription& command, int argc, const char* const* argv);
