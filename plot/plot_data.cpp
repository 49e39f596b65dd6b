/*
 * Reads the paths to draw and turns them into the files gnuplot works from. readPlotPaths returns
 * the run's three paths first and the converged three after them, and writeGnuplotInput relies on
 * that order: index modulo 3 tells the body, and an index below 3 means the run. While writing the
 * data files it collects the extents, the last time and the gaps, from which it makes values.gp
 * and the warning.
 */
#include "plot_data.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "body_colours.h"
#include "directory_lock.h"
#include "run_shape.h"

namespace fs = std::filesystem;

namespace {

// The prefix only changes the name that the gap warning shows, not where the files are read.
std::vector<PlotPath> readPaths(const fs::path& dir, const std::string& prefix) {
  std::array<std::vector<Coordinates>, 3> records = readTrajectoryFiles(dir);
  std::vector<PlotPath> paths;
  for (std::size_t b = 0; b < kTrajectoryFiles.size(); ++b) {
    paths.push_back(
        {prefix + kTrajectoryFiles[b].name, kTrajectoryFiles[b].firstLevel, std::move(records[b])});
  }
  return paths;
}

// A double in the fewest digits that read back as it.
std::string shortest(double value) {
  // The longest shortest form of a double, such as -2.2250738585072014e-308, has 24 characters, so
  // 32 suffice and the result's error code needs no test. to_chars ignores the locale, so the
  // decimal mark stays a point.
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

bool isFinite(const Coordinates& c) {
  return std::isfinite(c[0]) && std::isfinite(c[1]) && std::isfinite(c[2]);
}

// The smallest and the largest of some values.
struct Extent {
  // Starts inverted, so the first value added sets both ends, and low > high marks an extent that
  // got none.
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  void add(double v) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
  bool empty() const { return low > high; }
};

// gnuplot's settings NAMElo and NAMEhi for the extent, with a margin of 8%
// on each side, or of 0.5 when it holds a single value.
std::string range(const std::string& name, const Extent& extent) {
  // For -1 to 3 the margin is 0.24 + 0.08 = 0.32, which gives -1.32 to 3.32. A single value 2
  // gives margin 0 and so becomes 1.5 to 2.5, as an axis needs some width.
  double margin = extent.high * 0.08 - extent.low * 0.08;
  if (margin == 0) margin = 0.5;
  return name + "lo = " + shortest(extent.low - margin) + "\n" + name +
         "hi = " + shortest(extent.high + margin) + "\n";
}

void writeFile(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  // Closing flushes the last bytes, so a failure to write them shows in the test below.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

std::vector<PlotPath> readPlotPaths(const fs::path& dir) {
  std::vector<PlotPath> paths;
  {
    // The block ends this lock before the reference's is taken, so the two are not held at once.
    const DirectoryLock reading = DirectoryLock::forReading(dir);
    paths = readPaths(dir, "");
  }
  const fs::path reference = dir / "reference";
  // One name is enough to have all three files read. symlink_status does not follow links, so a
  // dangling link counts as present and goes to the reader rather than being passed over.
  const bool converged = std::any_of(
      kTrajectoryFiles.begin(), kTrajectoryFiles.end(), [&reference](const RunFile& file) {
        std::error_code ignored;
        return fs::exists(fs::symlink_status(reference / file.name, ignored));
      });
  if (converged) {
    // A check that is writing the reference is waited for.
    const DirectoryLock reading = DirectoryLock::forReading(reference);
    for (PlotPath& path : readPaths(reference, "reference/")) paths.push_back(std::move(path));
  }
  return paths;
}

std::string writeGnuplotInput(const std::vector<PlotPath>& paths, const fs::path& work) {
  Extent x[2], y[2];  // of all paths, and of the stars'
  // Lies below any record's time, so it is still negative after the loop if no record was finite.
  double lastTime = -1;
  int gaps = 0;
  std::string counts;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const PlotPath& path = paths[i];
    // Indices 2 and 5 are the planet, in the run and in the reference.
    const bool star = i % 3 != 2;
    std::string data, ends;
    const Coordinates* first = nullptr;
    const Coordinates* last = nullptr;
    int left = 0;
    for (std::size_t k = 0; k < path.records.size(); ++k) {
      const Coordinates& c = path.records[k];
      if (!isFinite(c)) {
        ++left;
        // The blank line makes gnuplot break the curve here instead of joining the records on
        // either side.
        data += "\n";
        continue;
      }
      // k counts the left-out records too, so times stay right after a gap: with firstLevel 1,
      // record 3 is at four steps.
      const double time = (static_cast<double>(k) + path.firstLevel) * kStep;
      lastTime = std::max(lastTime, time);
      data += shortest(time) + " " + shortest(c[0]) + " " + shortest(c[1]) + " " + shortest(c[2]) +
              "\n";
      // A star's position widens both extents, the planet's only the first.
      for (int extent = 0; extent < (star ? 2 : 1); ++extent) {
        x[extent].add(c[0]);
        y[extent].add(c[1]);
      }
      if (first == nullptr) first = &c;
      last = &c;
    }
    writeFile(work / (std::to_string(i) + ".dat"), data);
    if (i < 3) {
      // A path with one finite record has the same first and last, so its position is written
      // twice; a path with none gets an empty file.
      for (const Coordinates* end : {first, last}) {
        if (end != nullptr) {
          ends +=
              shortest((*end)[0]) + " " + shortest((*end)[1]) + " " + shortest((*end)[2]) + "\n";
        }
      }
      writeFile(work / (std::to_string(i) + ".ends"), ends);
    }
    if (left > 0) {
      gaps += left;
      counts += (counts.empty() ? "" : ", ") + path.name + " " + std::to_string(left);
    }
  }
  // Past this test at least one finite record exists, so x[0] and y[0] are not empty when range
  // takes them.
  if (lastTime < 0) throw std::runtime_error("no record holds finite numbers: nothing to draw");
  // The stars' extent, or all paths' where the stars have no finite record.
  const bool stars = !x[1].empty();
  // The bodies' names and colours, as gnuplot's word() lists.
  std::string titles, colours;
  for (std::size_t b = 0; b < kTrajectoryFiles.size(); ++b) {
    titles += std::string(b > 0 ? " " : "") + "\"" + kTrajectoryFiles[b].label + "\"";
    colours += std::string(b > 0 ? " " : "") + kBodyColours[b];
  }
  // entries is 3 for the run alone and 6 with the converged paths.
  writeFile(work / "values.gp", "titles = '" + titles + "'\ncolours = \"" + colours + "\"\n" +
                                    "entries = " + std::to_string(paths.size()) + "\n" +
                                    "last_time = " + shortest(lastTime) + "\n" + "step = " +
                                    shortest(kStep) + "\n" + range("x", x[0]) + range("y", y[0]) +
                                    range("sx", x[stars ? 1 : 0]) + range("sy", y[stars ? 1 : 0]));
  if (gaps == 0) return "";
  return "warning: left out " + std::to_string(gaps) + " records holding inf or nan (" + counts +
         ")";
}
