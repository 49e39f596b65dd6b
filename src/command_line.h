// The command-line rules every twostars command follows, as the tools people
// already use do: --help prints the command's help and --version its name
// and the project's version, both on standard output with exit status 0;
// an unknown option or a stray argument gets one line on standard error,
// with the usage and a pointer to --help, and exit status 2. A command
// answers these before it touches any file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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

// Reads a command's arguments in order by the rules every command follows:
// --help and --version answer; "--" ends the options, after which every
// argument is an operand, as a lone "-" is too; an option's value follows
// its "=", or is the next argument.
class ArgumentReader {
 public:
  ArgumentReader(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

  // Moves to the next argument, past the first "--"; false after the last.
  bool next();
  std::string_view argument() const { return argv_[index_]; }
  bool isOption() const;
  // The answer the argument asks for, if it is --help or --version.
  std::optional<Answer> answer() const;
  // Whether the argument is the option name, alone or with its value.
  bool is(std::string_view name) const;
  // That option's value, when it has one, moving past it.
  std::optional<std::string_view> value();
  // What is wrong with an argument the command does not take:
  // "unknown option '--x'" or "unexpected argument 'x'", the argument shown
  // as shownValue shows it.
  std::string problem() const;

 private:
  int argc_;
  const char* const* argv_;
  int index_ = 0;
  bool optionsEnded_ = false;
};

// For a command whose only arguments are --help and --version: answers the
// first argument, or reports it; returns the exit status.
int answerArguments(const CommandDescription& command, int argc, const char* const* argv);
