// The figures of twostars-check's report on the real run's files: its
// verdicts and the end of its refinement as the README states them, and its
// TSV against distances that the test works out itself from the run's files
// and the reference it reads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "process.h"
#include "temp_dir.h"
#include "trajectory_records.h"

namespace fs = std::filesystem;

namespace {

RunResult checkRun(const fs::path& dir, const std::vector<std::string>& args) {
  for (const char* file : kRunFiles) writeFile(dir / file, cleanRunFile(file));
  std::vector<std::string> argv = {programFromEnvironment("TWOSTARS_CHECK_EXECUTABLE")};
  argv.insert(argv.end(), args.begin(), args.end());
  return runProgram(argv, dir);
}

TEST(CheckReport, SaysWhereEachPathDepartsByItsFigures) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> said;     // whole lines of the report
    std::vector<std::string> notSaid;  // parts of lines it must not hold
  } cases[] = {
      {{},
       {"Planet: its path in the run's files can be trusted up to t = 0.4, and not from "
        "t = 0.425 on: there it departs from the converged path by more than 0.01, by up to 37. "
        "Its closest pass by Star1 at t = 0.4351, 0.146 away, lasts 0.44 of the run's steps. "
        "The run's scheme stays within 0.01 with the step 4.88281e-05 (0.025 / 2^9).",
        "  0.025 / 2^8 = 9.76563e-05                     0.0135   t = 9.8",
        "  0.025 / 2^9 = 4.88281e-05                    0.00337   never"},
       {"0.025 / 2^10"}},
      {{"--tolerance", "1e-6"},
       {"Star1: its path in the run's files cannot be trusted from its first record on: there it "
        "departs from the converged path by more than 1e-06, by up to 0.00529. The run's scheme "
        "stays within 1e-06 with the step 0.000195313 (0.025 / 2^7).",
        "Planet: its path in the run's files can be trusted up to t = 0, and not from t = 0.025 "
        "on: there it departs from the converged path by more than 1e-06, by up to 37. Its "
        "closest pass by Star1 at t = 0.4351, 0.146 away, lasts 0.44 of the run's steps. The "
        "run's scheme does not stay within 1e-06 even with the step 6.10352e-06 (0.025 / 2^12).",
        "  0.025 / 2^12 = 6.10352e-06                   4.49e-05   t = 3.45"},
       {"0.025 / 2^13"}},
  };
  for (const auto& c : cases) {
    const TempDir dir;
    const RunResult result = checkRun(dir.path(), c.args);
    EXPECT_EQ(result.exitStatus, 1);
    const std::vector<std::string> lines = splitLines(result.standardOutput);
    for (const std::string& line : c.said) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\nnot in\n"
                                                                          << result.standardOutput;
    }
    for (const std::string& part : c.notSaid) {
      EXPECT_EQ(result.standardOutput.find(part), std::string::npos) << part;
    }
  }
}

// Half a unit in the sixth significant digit of a value as the files write
// it: how far the written value may lie from the one it was written from.
double halfUnit(double value) {
  if (value == 0 || !std::isfinite(value)) return 0;
  return 0.5 * std::pow(10.0, std::floor(std::log10(std::abs(value))) - 5);
}

struct Derived {
  double distance;  // between the run's record and the reference's
  double bound;     // how far the reference's six digits may move it
};

std::vector<Derived> derive(const fs::path& dir, const std::string& file) {
  const std::vector<Position> run = readTrajectory(dir / file);
  const std::vector<Position> reference = readTrajectory(dir / "reference" / file);
  std::vector<Derived> derived;
  for (std::size_t k = 0; k < run.size(); ++k) {
    double square = 0, bound = 0;
    for (int i = 0; i < 3; ++i) {
      square += (run[k][i] - reference[k][i]) * (run[k][i] - reference[k][i]);
      bound += halfUnit(reference[k][i]) * halfUnit(reference[k][i]);
    }
    derived.push_back({std::sqrt(square), std::sqrt(bound)});
  }
  return derived;
}

// The TSV prints six digits of each figure.
void expectFigure(const std::string& printed, const Derived& derived, const std::string& what) {
  const double value = std::stod(printed);
  EXPECT_NEAR(value, derived.distance, derived.bound + 1e-6 * value) << what;
}

TEST(CheckReport, TsvGivesTheDistancesBetweenTheFilesAndTheReference) {
  for (const char* tolerance : {"0.01", "1e-6"}) {
    const TempDir dir;
    const RunResult result = checkRun(dir.path(), {"--tolerance", tolerance, "--tsv"});
    EXPECT_EQ(result.exitStatus, 1);
    const std::vector<std::string> rows = splitLines(result.standardOutput);
    ASSERT_EQ(rows.size(), 4u) << result.standardOutput;
    EXPECT_EQ(rows[0], "body\tmax_deviation\tfirst_departure\tfinal_deviation");
    const struct {
      const char* body;
      const char* file;
      int firstLevel;
    } bodies[] = {
        {"Star1", "Star1.txt", 1}, {"Star2", "Star2.txt", 1}, {"Planet", "Planet.txt", 0}};
    for (int b = 0; b < 3; ++b) {
      const std::string what = std::string(bodies[b].body) + " at " + tolerance;
      std::vector<std::string> columns;
      for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
        end = rows[b + 1].find('\t', start);
        columns.push_back(rows[b + 1].substr(start, end - start));
      }
      ASSERT_EQ(columns.size(), 4u) << rows[b + 1];
      EXPECT_EQ(columns[0], bodies[b].body);
      const std::vector<Derived> derived = derive(dir.path(), bodies[b].file);
      const Derived largest = *std::max_element(
          derived.begin(), derived.end(),
          [](const Derived& x, const Derived& y) { return x.distance < y.distance; });
      expectFigure(columns[1], largest, what + ": max_deviation");
      expectFigure(columns[3], derived.back(), what + ": final_deviation");
      // The first record that may lie beyond the tolerance, and the first
      // that surely does, by the reference's six digits.
      const double limit = std::stod(tolerance);
      std::size_t possibly = derived.size(), surely = derived.size();
      for (std::size_t k = derived.size(); k-- > 0;) {
        if (derived[k].distance + derived[k].bound > limit) possibly = k;
        if (derived[k].distance - derived[k].bound > limit) surely = k;
      }
      if (columns[2] == "never") {
        EXPECT_EQ(surely, derived.size()) << what;
        continue;
      }
      const double first = std::stod(columns[2]) / 0.025 - bodies[b].firstLevel;
      EXPECT_GE(first, static_cast<double>(possibly) - 1e-9) << what;
      EXPECT_LE(first, static_cast<double>(surely) + 1e-9) << what;
    }
  }
}

}  // namespace
