/*
 * Reads the arguments from left to right into one CheckOptions. The first request for an answer or
 * the first problem ends the reading and is returned at once; a repeated option overwrites its
 * earlier value.
 */
#include "options.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "shown_text.h"

namespace {

bool parseTolerance(std::string_view text, double& value) {
  // from_chars stops at the first character that does not fit, so the end is compared to refuse
  // "0.5x". It also accepts "inf" and "nan", which isfinite turns away.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value) &&
         value > 0;
}

}  // namespace

std::variant<CheckOptions, Answer, UsageError> parseOptions(int argc, const char* const* argv) {
  CheckOptions options;
  bool haveDir = false;
  ArgumentReader arguments(argc, argv);
  while (arguments.next()) {
    if (const std::optional<Answer> answer = arguments.answer()) return *answer;
    if (arguments.isOption() && arguments.argument() == "--tsv") {
      options.tsv = true;
    } else if (arguments.is("--html")) {
      const std::optional<std::string_view> file = arguments.value();
      if (!file || file->empty()) return UsageError{"--html needs a file"};
      options.html = std::string(*file);
    } else if (arguments.is("--tolerance")) {
      const std::optional<std::string_view> value = arguments.value();
      if (!value) return UsageError{"--tolerance needs a distance"};
      if (!parseTolerance(*value, options.tolerance)) {
        return UsageError{"--tolerance: '" + shownValue(*value) +
                          "' is not a positive finite number"};
      }
    } else if (arguments.isOption() || haveDir) {
      return UsageError{arguments.problem()};
    } else {
      options.dir = arguments.argument();
      // A flag rather than a test of dir, so that an empty DIR argument still counts as the one
      // allowed.
      haveDir = true;
    }
  }
  return options;
}
