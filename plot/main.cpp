// twostars-plot: the trajectory files of a run, and the converged paths
// beside them, as two pictures drawn by gnuplot.
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <variant>

#include "gnuplot.h"
#include "plot_command.h"
#include "plot_data.h"
#include "plot_files.h"
#include "replacement_files.h"
#include "shown_text.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFailure = 1;
constexpr const char* kPictures[] = {"orbits.png", "orbits.gif"};

void say(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kPlotCommand.name, message.c_str());
}

// A new private directory for gnuplot's input and output, removed with its
// contents when it goes.
class WorkDirectory {
 public:
  WorkDirectory() {
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "twostars-plot-XXXXXX").string();
    // mkdtemp writes the unique name over the X's, so pattern must be a writable string and is
    // copied to path_ only afterwards. When there is no temporary directory, the test of error
    // comes first and mkdtemp is not called.
    if (error || ::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a directory of its own in " +
                               shownLine(fs::temp_directory_path(error).string()));
    }
    path_ = pattern;
  }
  // A copy's destructor would remove the directory while the other object still uses it.
  WorkDirectory(const WorkDirectory&) = delete;
  WorkDirectory& operator=(const WorkDirectory&) = delete;
  ~WorkDirectory() {
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("gnuplot wrote no " + file.filename().string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Nothing is written to the user's directory until gnuplot has succeeded and both pictures have
// been read back. The return value is the command's exit status.
int plot(const PlotOptions& options) {
  const fs::path dir = options.dir;
  std::error_code error;
  if (!fs::is_directory(dir, error)) {
    say(shownLine(dir.string()) + ": not a directory");
    return kFailure;
  }
  if (!gnuplotInstalled()) {
    say("gnuplot is not installed (Debian's package gnuplot-nox)");
    return kFailure;
  }
  const std::vector<PlotPath> paths = readPlotPaths(dir);
  // Lives until plot returns or throws, so its files are still there when the pictures are read
  // and go on every way out.
  const WorkDirectory work;
  const std::string gaps = writeGnuplotInput(paths, work.path());
  {
    // The scope closes the stream, which flushes the program to disk before gnuplot reads it.
    std::ofstream program(work.path() / "orbits.gp", std::ios::binary);
    program << plot_files::kProgram;
  }
  // values.gp comes first because it sets the variables that orbits.gp uses.
  const GnuplotRun run = runGnuplot(work.path(), {"values.gp", "orbits.gp"});
  if (!gaps.empty()) say(gaps);
  // Messages are shown after a successful run too, since gnuplot can warn and still draw.
  for (const std::string& message : run.messages) say("gnuplot: " + shownLine(message));
  if (!run.succeeded) {
    say("gnuplot failed; no picture was written");
    return kFailure;
  }
  // Both pictures replace the old ones together, with the permissions a new
  // file gets.
  ReplacementFiles pictures;
  for (const char* picture : kPictures) {
    pictures.write(dir / picture, readBytes(work.path() / picture), true);
  }
  // Comes after the loop, so a missing second picture throws before anything is committed.
  pictures.commit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = parsePlotOptions(argc, argv);
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    return reportUsageError(kPlotCommand, error->problem);
  }
  if (const auto* answer = std::get_if<Answer>(&parsed)) return printAnswer(kPlotCommand, *answer);
  try {
    // The error and the answer have been handled above, so the variant can only hold PlotOptions
    // here.
    return plot(std::get<PlotOptions>(parsed));
  } catch (const TrajectoryFileError& error) {
    say(error.what());
  } catch (const FileWriteError& error) {
    say(std::string("cannot write ") + error.what());
  } catch (const std::runtime_error& error) {
    // std::filesystem's exceptions derive from runtime_error through system_error, so they end
    // here as well.
    say(error.what());
  }
  return kFailure;
}
