/*
 * Builds the report page as one string from a comparison and the run's paths. pageData gathers
 * everything the page shows into one JSON object, whose array elements come from body, approach
 * and refinementRow. filled then puts that object, the style, the library and the script into the
 * HTML. Measured values are formatted here and stored as JSON strings, while levels go in as plain
 * JSON numbers that index the array of times.
 */
#include "report_page.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "body_colours.h"
#include "json_text.h"
#include "notation.h"
#include "page_files.h"
#include "reference_orbit.h"
#include "report.h"

namespace {

// A number as the trajectory files write it.
class Notation {
 public:
  // The digit count is read once, when the object is made, so the coordinates formatted through
  // one Notation agree.
  Notation() : exponentDigits_(exponentDigitsFromEnvironment()) {}

  std::string operator()(double value) const {
    char text[kMaxNumberLength];
    // formatNumber's result bounds the string, so the buffer needs no terminating null.
    return std::string(text, formatNumber(value, exponentDigits_, text));
  }

 private:
  int exponentDigits_;
};

// Turns a list of points into three parallel arrays: (1,2,3), (4,5,6) gives x 1,4, y 2,5 and z
// 3,6. Index k means the same record in each, and an empty path gives three empty arrays.
std::string coordinates(const Notation& notation, const std::vector<Vec3>& path) {
  std::vector<std::string> axes[3];
  for (const Vec3& p : path) {
    for (int i = 0; i < 3; ++i) axes[i].push_back(notation(p[i]));
  }
  return jsonObject({jsonMember("x", jsonStrings(axes[0])), jsonMember("y", jsonStrings(axes[1])),
                     jsonMember("z", jsonStrings(axes[2]))});
}

// Record k of a body belongs to time level firstLevel + k, so firstLevel goes out with the arrays
// to line them up with the times. The converged path must hold at least as many records as the
// run's, as k indexes both.
std::string body(const Notation& notation, const Comparison& c, const Paths& run, int b) {
  std::vector<std::string> deviation;
  for (std::size_t k = 0; k < run[b].size(); ++k) {
    deviation.push_back(printed("%.3g", distance(run[b][k], c.reference.paths[b][k])));
  }
  // The test below asks whether a level is held, not whether it is nonzero, so a departure at
  // level 0 is written as 0 and only a missing one as null.
  const Departure& d = c.run[b];
  return jsonObject(
      {jsonMember("label", jsonString(kTrajectoryFiles[b].label)),
       jsonMember("colour", jsonString(kBodyColours[b])),
       jsonMember("firstLevel", std::to_string(kTrajectoryFiles[b].firstLevel)),
       jsonMember("run", coordinates(notation, run[b])),
       jsonMember("converged", coordinates(notation, c.reference.paths[b])),
       jsonMember("deviation", jsonStrings(deviation)),
       jsonMember("departure", d.firstLevel ? std::to_string(*d.firstLevel) : "null")});
}

// steps is the encounter time counted in the run's steps: 0.05 at a step of 0.025 gives "2".
std::string approach(const Notation& notation, const Comparison& c, const Approach& a) {
  return jsonObject(
      {jsonMember("star", jsonString(kTrajectoryFiles[a.star].label)),
       jsonMember("time", jsonString(printed("%.4f", a.time))),
       jsonMember("distance", jsonString(printed("%.3g", a.distance))),
       jsonMember("encounterTime", jsonString(printed("%.3g", a.encounterTime()))),
       jsonMember("steps", jsonString(printed("%.2g", a.encounterTime() / c.step))),
       jsonMember("position", jsonStrings({notation(a.position[0]), notation(a.position[1]),
                                           notation(a.position[2])}))});
}

std::string refinementRow(const Notation& notation, const Comparison& c, const RefinementRow& row) {
  const Departure& planet = row.bodies[kPlanet];
  return jsonObject({jsonMember("step", jsonString(refinedStepText(c, row))),
                     jsonMember("largest", jsonString(printed("%.3g", planet.largest))),
                     jsonMember("departure", jsonString(departureText(c, planet))),
                     jsonMember("planet", coordinates(notation, row.planet))});
}

std::string pageData(const Comparison& c, const Paths& run) {
  const Notation notation;
  std::vector<std::string> times, verdicts, bodies, approaches, refinement;
  // Both ends are included, so an index into times is the level itself.
  for (int level = 0; level <= kLastLevel; ++level) times.push_back(levelTimeText(c, level));
  for (int b = 0; b < 3; ++b) {
    // Quoted here because jsonArray joins elements that are JSON already, whereas jsonStrings
    // quotes the plain texts in times.
    verdicts.push_back(jsonString(verdict(c, b)));
    bodies.push_back(body(notation, c, run, b));
  }
  for (const Approach& a : c.reference.approaches) approaches.push_back(approach(notation, c, a));
  for (const RefinementRow& row : c.refinement)
    refinement.push_back(refinementRow(notation, c, row));
  return jsonObject(
      {jsonMember("tolerance", jsonString(printed("%g", c.tolerance))),
       jsonMember("referenceTolerance", jsonString(printed("%g", kReferenceTolerance))),
       jsonMember("step", jsonString(printed("%g", c.step))),
       jsonMember("times", jsonStrings(times)), jsonMember("verdicts", jsonArray(verdicts)),
       jsonMember("bodies", jsonArray(bodies)), jsonMember("approaches", jsonArray(approaches)),
       jsonMember("refinement", jsonArray(refinement))});
}

// The page's HTML with each marker in it replaced by its text; each marker
// must stand in the HTML once, and what replaces one is not searched again.
std::string filled(std::string_view html,
                   std::vector<std::pair<std::string_view, std::string>> parts) {
  // Each entry pairs a marker's offset with its index in parts, so that the text is still found
  // after sorting.
  std::vector<std::pair<std::size_t, std::size_t>> places;  // of parts[i]
  for (const auto& [marker, text] : parts) {
    const std::size_t at = html.find(marker);
    if (at == std::string_view::npos || html.find(marker, at + 1) != std::string_view::npos) {
      throw std::logic_error("the page's HTML holds " + std::string(marker) + " not once");
    }
    places.emplace_back(at, places.size());
  }
  // The copying below runs from left to right, so the offsets must ascend whatever order the parts
  // came in.
  std::sort(places.begin(), places.end());
  std::string page;
  std::size_t done = 0;
  for (const auto& [at, i] : places) {
    // With "a@@X@@b" and "1" for the marker, this appends "a" and "1" and sets done to 1 + 5 = 6;
    // the final append adds "b".
    page.append(html.substr(done, at - done)).append(parts[i].second);
    done = at + parts[i].first.size();
  }
  return page.append(html.substr(done));
}

}  // namespace

std::string reportPage(const Comparison& comparison, const Paths& run) {
  // The licence's text must not hold a comment end, which would turn the rest of it into script.
  return filled(page_files::kHtml, {{"@@STYLE@@", std::string(page_files::kStyle)},
                                    {"@@DATA@@", pageData(comparison, run)},
                                    // The library's licence, as a comment of its script.
                                    {"@@LIBRARY@@", "/*\n" + std::string(page_files::kLicence) +
                                                        "*/\n" + std::string(page_files::kPlotly)},
                                    {"@@SCRIPT@@", std::string(page_files::kScript)}});
}
