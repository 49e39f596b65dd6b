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

std::string argumentProblem(const std::string& argument) {
  if (argument.size() > 1 && argument[0] == '-') {
    return "unknown option '" + shownValue(argument) + "'";
  }
  return unexpectedArgument(argument);
}

std::string unexpectedArgument(const std::string& argument) {
  return "unexpected argument '" + shownValue(argument) + "'";
}

int answerArguments(const CommandDescription& command, int argc, const char* const* argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--help") return printAnswer(command, Answer::help);
  if (first == "--version") return printAnswer(command, Answer::version);
  return reportUsageError(command, argumentProblem(first));
}
