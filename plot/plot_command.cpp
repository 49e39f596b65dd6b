#include "plot_command.h"

#include <string_view>

std::variant<PlotOptions, Answer, UsageError> parsePlotOptions(int argc, const char* const* argv) {
  PlotOptions options;
  bool haveDir = false, optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg == "--help") {
      return Answer::help;
    } else if (!optionsEnded && arg == "--version") {
      return Answer::version;
    } else if (haveDir) {
      return UsageError{optionsEnded ? unexpectedArgument(arg) : argumentProblem(arg)};
    } else if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
      return UsageError{argumentProblem(arg)};
    } else {
      options.dir = arg;
      haveDir = true;
    }
  }
  return options;
}
