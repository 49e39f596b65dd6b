/*
 * Gives the commands one way to walk their arguments and to answer --help, --version and bad
 * usage. An ArgumentReader is a cursor: next must move it to an argument before isOption, answer,
 * is or problem look at that argument, and value may move it one further. The printing functions
 * return the exit status.
 */
#include "command_line.h"

#include <cstdio>

#include "shown_text.h"
#include "version.h"

int printAnswer(const CommandDescription& command, Answer answer) {
  if (answer == Answer::help) {
    std::printf("Usage: %s %s\n%s", command.name, command.usage, command.help().c_str());
  } else {
    std::printf("%s %s\n", command.name, kVersion);
  }
  // Output is buffered, so a full disk may show only at this flush; without it the command would
  // report success.
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "%s: cannot write to standard output\n", command.name);
    return kUsageErrorStatus;
  }
  return 0;
}

int reportUsageError(const CommandDescription& command, const std::string& problem) {
  std::fprintf(stderr, "%s: %s (usage: %s %s; see %s --help)\n", command.name, problem.c_str(),
               command.name, command.usage, command.name);
  return kUsageErrorStatus;
}

bool ArgumentReader::next() {
  if (++index_ >= argc_) return false;
  if (!optionsEnded_ && argument() == "--") {
    // The first "--" is skipped and makes everything after it an operand, a second "--" included.
    // The call below therefore recurses only once.
    optionsEnded_ = true;
    return next();
  }
  return true;
}

bool ArgumentReader::isOption() const {
  // A lone "-" is an operand, hence the size test.
  return !optionsEnded_ && argument().size() > 1 && argument().front() == '-';
}

std::optional<Answer> ArgumentReader::answer() const {
  if (isOption() && argument() == "--help") return Answer::help;
  if (isOption() && argument() == "--version") return Answer::version;
  return std::nullopt;
}

// "--dir" matches "--dir" and "--dir=x" but not "--dirs". The index is in range because the
// argument is longer than the name there.
bool ArgumentReader::is(std::string_view name) const {
  return isOption() && argument().starts_with(name) &&
         (argument().size() == name.size() || argument()[name.size()] == '=');
}

// Cuts at the first equals sign: "--dir=a=b" gives "a=b", and "--dir=" gives an empty value, not
// nullopt.
std::optional<std::string_view> ArgumentReader::value() {
  const std::string_view option = argument();
  if (const std::size_t equals = option.find('='); equals != std::string_view::npos) {
    return option.substr(equals + 1);
  }
  if (index_ + 1 >= argc_) return std::nullopt;
  // Moves past the value so that next does not return it as an argument of its own.
  return argv_[++index_];
}

namespace {

std::string argumentProblem(std::string_view argument, bool option) {
  return (option ? "unknown option '" : "unexpected argument '") + shownValue(argument) + "'";
}

}  // namespace

std::string ArgumentReader::problem() const { return argumentProblem(argument(), isOption()); }

int answerArguments(const CommandDescription& command, int argc, const char* const* argv) {
  // The first argument alone, "--" too, since the command takes no operand.
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (first == "--help") return printAnswer(command, Answer::help);
  if (first == "--version") return printAnswer(command, Answer::version);
  return reportUsageError(command,
                          argumentProblem(first, first.size() > 1 && first.front() == '-'));
}
