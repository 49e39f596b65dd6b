/*
 * Turns a finished comparison into text, as a full report, a tab-separated table or single
 * phrases, without computing any path itself. An empty firstLevel means the path stays within the
 * tolerance, and the wording follows from that throughout. Levels become times through the run's
 * own step, also for refined rows, whose departures are counted in the run's record levels.
 */
#include "report.h"

#include <cmath>
#include <string>

#include "reference_orbit.h"

// The pattern must take exactly one double. Text beyond 63 characters is cut off.
std::string printed(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

namespace {

std::string bodyName(int b) { return kTrajectoryFiles[b].body; }

// The closest approach nearest in time to t.
const Approach* nearestApproach(const std::vector<Approach>& approaches, double t) {
  // Stays null when there are no approaches, which the caller has to test. On a tie the earlier
  // approach is kept, as the list is in order of time.
  const Approach* nearest = nullptr;
  for (const Approach& a : approaches) {
    if (nearest == nullptr || std::abs(a.time - t) < std::abs(nearest->time - t)) nearest = &a;
  }
  return nearest;
}

// The first step of the refinement that keeps the body within the
// tolerance, if there is one.
const RefinementRow* firstConverged(const Comparison& c, int body) {
  // Rows run from the whole step to ever smaller ones, so the first match is the largest step that
  // was found to hold. The pointer refers into c and lives no longer than it.
  for (const RefinementRow& row : c.refinement) {
    if (!row.bodies[body].firstLevel) return &row;
  }
  return nullptr;
}

// "0.025 / 2^k", the refined step as the run's.
std::string halvedStep(const Comparison& c, const RefinementRow& row) {
  return printed("%g", c.step) + " / 2^" + std::to_string(row.halvings);
}

std::string stepName(const Comparison& c, const RefinementRow& row) {
  // With no halvings the quotient would only repeat the step. With two, a step of 0.025 reads
  // "0.00625 (0.025 / 2^2)".
  if (row.halvings == 0) return printed("%g", c.step);
  return printed("%g", row.step) + " (" + halvedStep(c, row) + ")";
}

}  // namespace

std::string levelTimeText(const Comparison& c, int level) {
  return printed("%g", levelTime(level, c.step));
}

std::string departureText(const Comparison& c, const Departure& d) {
  return d.firstLevel ? "t = " + levelTimeText(c, *d.firstLevel) : "never";
}

std::string refinedStepText(const Comparison& c, const RefinementRow& row) {
  return halvedStep(c, row) + " = " + printed("%g", row.step);
}

// Puts the sentence together in order: how far the path can be trusted, for a departing planet the
// pass nearest to the departure, and last what a smaller step would achieve.
std::string verdict(const Comparison& c, int b) {
  const Departure& d = c.run[b];
  const std::string tolerance = printed("%g", c.tolerance);
  if (!d.firstLevel) {
    return bodyName(b) +
           ": its path in the run's files can be trusted over the whole run: it stays within " +
           tolerance + " of the converged path, " + printed("%.3g", d.largest) + " at most.";
  }
  std::string sentence = bodyName(b) + ": its path in the run's files ";
  if (*d.firstLevel == kTrajectoryFiles[b].firstLevel) {
    // No earlier record exists in the file that could be called good.
    sentence += "cannot be trusted from its first record on";
  } else {
    // The level before the departure has a record, since the first record was dealt with above. A
    // departure at level 100 gives the times of levels 99 and 100.
    sentence += "can be trusted up to t = " + levelTimeText(c, *d.firstLevel - 1) +
                ", and not from t = " + levelTimeText(c, *d.firstLevel) + " on";
  }
  sentence += ": there it departs from the converged path by more than " + tolerance +
              ", by up to " + printed("%.3g", d.largest) + ".";
  // Approaches are recorded for the planet only. The one named is the nearest in time to the
  // departure, which need not be the closest in distance.
  if (b == kPlanet) {
    if (const Approach* a =
            nearestApproach(c.reference.approaches, levelTime(*d.firstLevel, c.step))) {
      // A pass at distance 0.01 and relative speed 4 takes 0.0025, so with a step of 0.025 it
      // lasts 0.1 of a step.
      sentence += " Its closest pass by " + bodyName(a->star) +
                  " at t = " + printed("%.4g", a->time) + ", " + printed("%.3g", a->distance) +
                  " away, lasts " + printed("%.2g", a->encounterTime() / c.step) +
                  " of the run's steps.";
    }
  }
  if (const RefinementRow* row = firstConverged(c, b)) {
    sentence +=
        " The run's scheme stays within " + tolerance + " with the step " + stepName(c, *row) + ".";
  } else if (b == kPlanet && !c.refinement.empty()) {
    // Said of the planet alone: the refinement stops once the planet converges, so a star without
    // a converged row may simply not have been tried with smaller steps.
    sentence += " The run's scheme does not stay within " + tolerance + " even with the step " +
                stepName(c, c.refinement.back()) + ".";
  }
  return sentence;
}

void printReport(std::FILE* out, const Comparison& c, const std::string& referenceDir) {
  std::fprintf(out,
               "The run's paths against the converged ones (Bulirsch-Stoer, tolerance %g per "
               "step),\nwhich are written to %s/.\n\n",
               kReferenceTolerance, referenceDir.c_str());

  std::fprintf(out, "Deviation from the converged path, tolerance %g:\n", c.tolerance);
  std::fprintf(out, "  %-8s %12s   %-22s %18s\n", "body", "largest", "first beyond tolerance",
               "at the last record");
  for (int b = 0; b < 3; ++b) {
    // The temporary strings behind c_str() live until the whole call has ended. A path with a
    // position that is not a number shows an infinite largest distance.
    std::fprintf(out, "  %-8s %12.3g   %-22s %18.3g\n", bodyName(b).c_str(), c.run[b].largest,
                 departureText(c, c.run[b]).c_str(), c.run[b].final);
  }

  std::fprintf(out, "\nThe planet's closest approaches to the stars along the converged path:\n");
  std::fprintf(out, "  %-8s %8s %10s %16s %24s\n", "star", "time", "distance", "encounter time",
               "run's steps within it");
  for (const Approach& a : c.reference.approaches) {
    std::fprintf(out, "  %-8s %8.4f %10.3g %16.3g %24.2g\n", bodyName(a.star).c_str(), a.time,
                 a.distance, a.encounterTime(), a.encounterTime() / c.step);
  }

  std::fprintf(out, "\nThe run's scheme in double with the step halved:\n");
  std::fprintf(out, "  %-24s %26s   %s\n", "step", "planet's largest deviation",
               "first beyond tolerance");
  for (const RefinementRow& row : c.refinement) {
    // Only the planet is shown, as it alone decides when the refinement ends.
    std::fprintf(out, "  %-24s %26.3g   %s\n", refinedStepText(c, row).c_str(),
                 row.bodies[kPlanet].largest, departureText(c, row.bodies[kPlanet]).c_str());
  }

  std::fprintf(out, "\n");
  for (int b = 0; b < 3; ++b) std::fprintf(out, "%s\n", verdict(c, b).c_str());
}

// The columns are unpadded and carry six significant digits, against three in the report, for
// programs to read. The header line must keep the order of the fields below.
void printTsv(std::FILE* out, const Comparison& c) {
  std::fprintf(out, "body\tmax_deviation\tfirst_departure\tfinal_deviation\n");
  for (int b = 0; b < 3; ++b) {
    const Departure& d = c.run[b];
    const std::string first = d.firstLevel ? levelTimeText(c, *d.firstLevel) : "never";
    std::fprintf(out, "%s\t%.6g\t%s\t%.6g\n", bodyName(b).c_str(), d.largest, first.c_str(),
                 d.final);
  }
}
