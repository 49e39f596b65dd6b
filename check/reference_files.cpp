/*
 * Makes the reference directory and formats the converged paths into the caller's set of
 * replacement files. The directory must exist before the files are written, and the caller commits
 * the set.
 */
#include "reference_files.h"

#include <string>
#include <system_error>
#include <vector>

#include "notation.h"
#include "trajectory_record.h"

namespace fs = std::filesystem;

fs::path referenceDirectory(const fs::path& dir) {
  const fs::path reference = dir / "reference";
  std::error_code error;
  fs::create_directory(reference, error);
  if (error) throw FileWriteError(reference, error.message());
  // A directory that is already there is no error to create_directory; this catches a name taken
  // by something else.
  if (!fs::is_directory(reference)) throw FileWriteError(reference, "not a directory");
  return reference;
}

void writeReferenceFiles(ReplacementFiles& files, const fs::path& reference, const Paths& paths) {
  std::vector<std::string> names;
  for (const RunFile& file : kTrajectoryFiles) names.emplace_back(file.name);
  // Done before the first write below, so that it cannot remove temporaries of this check's own.
  removeLeftoverTemporaries(reference, names);

  const int exponentDigits = exponentDigitsFromEnvironment();
  for (int b = 0; b < 3; ++b) {
    std::string text;
    for (const Vec3& p : paths[b]) {
      const TrajectoryRecord record = formatRecord(p[0], p[1], p[2], exponentDigits);
      text.append(record.text, kRecordLength);
    }
    // Text mode, so that lines end as the run's do on this platform.
    files.write(reference / kTrajectoryFiles[b].name, text, false);
  }
}
