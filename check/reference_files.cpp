#include "reference_files.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "notation.h"
#include "trajectory_record.h"

namespace fs = std::filesystem;

fs::path writeReferenceFiles(ReplacementFiles& files, const fs::path& dir, const Paths& paths) {
  const fs::path reference = dir / "reference";
  std::error_code error;
  fs::create_directory(reference, error);
  if (error) throw FileWriteError(reference.string() + ": " + error.message());
  if (!fs::is_directory(reference)) throw FileWriteError(reference.string() + ": not a directory");

  const int exponentDigits = exponentDigitsFor(std::getenv("PRINTF_EXPONENT_DIGITS"));
  for (int b = 0; b < 3; ++b) {
    std::string text;
    for (const Vec3& p : paths[b]) {
      const TrajectoryRecord record = formatRecord(p[0], p[1], p[2], exponentDigits);
      text.append(record.text, kRecordLength);
    }
    // Text mode, so that lines end as the run's do on this platform.
    files.write(reference / (std::string(kTrajectoryFiles[b].body) + ".txt"), text, false);
  }
  return reference;
}
