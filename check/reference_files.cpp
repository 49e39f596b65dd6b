#include "reference_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "notation.h"
#include "trajectory_record.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const fs::path& path, const std::string& reason) {
  throw ReferenceWriteError(path.string() + ": " + reason);
}

// Text mode, so that lines end as the run's do on this platform.
void writeText(const fs::path& file, const std::string& text) {
  std::FILE* out = std::fopen(file.string().c_str(), "w");
  if (out == nullptr) fail(file, std::strerror(errno));
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  const int writeError = errno;
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed) {
    std::error_code ignored;
    fs::remove(file, ignored);
    fail(file, std::strerror(written ? errno : writeError));
  }
}

}  // namespace

fs::path writeReferenceFiles(const fs::path& dir, const Paths& paths) {
  const fs::path reference = dir / "reference";
  std::error_code error;
  fs::create_directory(reference, error);
  if (error) fail(reference, error.message());
  if (!fs::is_directory(reference)) fail(reference, "not a directory");

  const int exponentDigits = exponentDigitsFor(std::getenv("PRINTF_EXPONENT_DIGITS"));
  for (int b = 0; b < 3; ++b) {
    std::string text;
    for (const Vec3& p : paths[b]) {
      const TrajectoryRecord record = formatRecord(p[0], p[1], p[2], exponentDigits);
      text.append(record.text, kRecordLength);
    }
    const std::string name = std::string(kTrajectoryFiles[b].body) + ".txt";
    const fs::path file = reference / name;
    const fs::path temporary = reference / ("." + name + ".new");
    writeText(temporary, text);
    fs::rename(temporary, file, error);
    if (error) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      fail(file, error.message());
    }
  }
  return reference;
}
