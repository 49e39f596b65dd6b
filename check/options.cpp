#include "options.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "shown_text.h"

namespace {

bool parseTolerance(std::string_view text, double& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value) &&
         value > 0;
}

}  // namespace

std::variant<CheckOptions, Answer, UsageError> parseOptions(int argc, const char* const* argv) {
  CheckOptions options;
  bool haveDir = false, optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg == "--help") {
      return Answer::help;
    } else if (!optionsEnded && arg == "--version") {
      return Answer::version;
    } else if (!optionsEnded && arg == "--tsv") {
      options.tsv = true;
    } else if (!optionsEnded && (arg == "--html" || arg.starts_with("--html="))) {
      if (arg == "--html") {
        if (i + 1 == argc) return UsageError{"--html needs a file"};
        options.html = argv[++i];
      } else {
        options.html = std::string(arg.substr(arg.find('=') + 1));
      }
      if (options.html->empty()) return UsageError{"--html needs a file"};
    } else if (!optionsEnded && (arg == "--tolerance" || arg.starts_with("--tolerance="))) {
      std::string_view value;
      if (arg == "--tolerance") {
        if (i + 1 == argc) return UsageError{"--tolerance needs a distance"};
        value = argv[++i];
      } else {
        value = arg.substr(arg.find('=') + 1);
      }
      if (!parseTolerance(value, options.tolerance)) {
        return UsageError{"--tolerance: '" + shownValue(value) +
                          "' is not a positive finite number"};
      }
    } else if (optionsEnded ? haveDir : haveDir || (arg.size() > 1 && arg.front() == '-')) {
      return UsageError{optionsEnded ? unexpectedArgument(std::string(arg))
                                     : argumentProblem(std::string(arg))};
    } else {
      options.dir = arg;
      haveDir = true;
    }
  }
  return options;
}
