/*
 * Turns the constants of run_shape.h into text once per call and puts them in place of their
 * braced names, one name after another over the whole text. Braces that match no name stay as they
 * are.
 */
#include "run_shape_text.h"

#include <cstdio>
#include <utility>

#include "run_shape.h"

namespace {

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Level times step: 1 * 0.025 to 399 * 0.025 gives "0.025 to 9.975" for a star, and the planet's
// level 0 gives "0 to 9.975".
std::string times(const RunFile& file) {
  return number(file.firstLevel * kStep) + " to " + number(kLastLevel * kStep);
}

}  // namespace

std::string withRunShape(std::string_view text) {
  const RunFile& star = kTrajectoryFiles[0];
  const RunFile& planet = kTrajectoryFiles[2];
  const std::pair<std::string_view, std::string> facts[] = {
      {"{step}", number(kStep)},
      {"{span}", std::to_string(kSpan)},
      {"{field width}", std::to_string(kFieldWidth)},
      {"{star1}", kTrajectoryFiles[0].name},
      {"{star2}", kTrajectoryFiles[1].name},
      {"{planet}", planet.name},
      {"{star records}", std::to_string(star.records())},
      {"{planet records}", std::to_string(planet.records())},
      {"{star times}", times(star)},
      {"{planet times}", times(planet)},
  };
  std::string filled(text);
  for (const auto& [name, fact] : facts) {
    // The search resumes behind the inserted fact, so a replacement is not searched again for the
    // same name.
    for (std::size_t at = filled.find(name); at != std::string::npos;
         at = filled.find(name, at + fact.size())) {
      filled.replace(at, name.size(), fact);
    }
  }
  return filled;
}
