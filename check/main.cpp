// twostars-check: sets the converged paths of the run's system beside the
// paths in a run's files and says where they part.
#include <cstdio>
#include <variant>

#include "comparison.h"
#include "directory_lock.h"
#include "options.h"
#include "reference_files.h"
#include "replacement_files.h"
#include "report.h"
#include "report_page.h"
#include "trajectory_reader.h"

namespace {

// As cmp and diff have them.
constexpr int kNoDeparture = 0;
constexpr int kDeparts = 1;
constexpr int kTrouble = 2;

int check(const CheckOptions& options) {
  const ThreeBodies system = initialStateOfTheRun();
  // A run that is writing in the directory is waited for, and none starts
  // there until the check ends.
  const DirectoryLock reading = DirectoryLock::forReading(options.dir.empty() ? "." : options.dir);
  const Paths run = readTrajectoryFiles(options.dir);
  const Comparison comparison = compare(system, run, options.tolerance);
  // The reference and the page replace the old ones together, or not at
  // all, one check after another.
  const std::filesystem::path referenceDir = referenceDirectory(options.dir);
  const DirectoryLock replacing = DirectoryLock::forReplacing(referenceDir);
  ReplacementFiles files;
  writeReferenceFiles(files, referenceDir, comparison.reference.paths);
  if (options.html) files.write(*options.html, reportPage(comparison, run), true);
  files.commit();
  if (options.tsv) {
    printTsv(stdout, comparison);
  } else {
    printReport(stdout, comparison, referenceDir.string());
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "%s: cannot write the report to standard output\n", kCheckCommand.name);
    return kTrouble;
  }
  return comparison.anyDeparts() ? kDeparts : kNoDeparture;
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = parseOptions(argc, argv);
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    return reportUsageError(kCheckCommand, error->problem);
  }
  if (const auto* answer = std::get_if<Answer>(&parsed)) return printAnswer(kCheckCommand, *answer);
  try {
    return check(std::get<CheckOptions>(parsed));
  } catch (const TrajectoryFileError& error) {
    std::fprintf(stderr, "%s: %s\n", kCheckCommand.name, error.what());
  } catch (const FileWriteError& error) {
    std::fprintf(stderr, "%s: cannot write %s\n", kCheckCommand.name, error.what());
  }
  return kTrouble;
}
