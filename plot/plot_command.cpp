/*
 * Accepts at most one operand, the directory, and stops at the first --help, --version, unknown
 * option or second operand with its answer or error.
 */
#include "plot_command.h"

#include <string_view>

std::variant<PlotOptions, Answer, UsageError> parsePlotOptions(int argc, const char* const* argv) {
  PlotOptions options;
  bool haveDir = false;
  ArgumentReader arguments(argc, argv);
  while (arguments.next()) {
    if (const std::optional<Answer> answer = arguments.answer()) return *answer;
    if (arguments.isOption() || haveDir) return UsageError{arguments.problem()};
    options.dir = arguments.argument();
    haveDir = true;
  }
  return options;
}
