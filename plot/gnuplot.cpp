/*
 * Looks for gnuplot on the PATH and runs it as a child process whose standard error goes to a file
 * in the work directory. runChild is the child's side and never returns; runGnuplot waits for the
 * child to end, then reads that file and passes its lines through message and isNoNews.
 */
#include "gnuplot.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string_view>

namespace fs = std::filesystem;

namespace {

constexpr const char* kProgram = "gnuplot";

// Expects text already trimmed by message, as the first test needs the phrase at the very end.
bool isNoNews(std::string_view message) {
  return message.ends_with("frames in animation sequence") ||
         message.find("Skipping data file with no valid points") != std::string_view::npos;
}

// A line of gnuplot's without the spaces around it and without the place in
// its program where it arose, which is no news to the user and would tell
// the same warning of each frame apart.
std::string message(const std::string& line) {
  static const std::regex place(R"(^\s*(?:"[^"]*" )?line [0-9]+: |\s+$)");
  std::string text = std::regex_replace(line, place, "");
  const std::size_t start = text.find_first_not_of(" \t\r");
  return start == std::string::npos ? "" : text.substr(start);
}

[[noreturn]] void runChild(const fs::path& work, const std::vector<std::string>& scripts) {
  const int input = ::open("/dev/null", O_RDWR);
  const int errors = ::open((work / "gnuplot.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The error file is opened before chdir, so a relative work path still resolves.
  if (input < 0 || errors < 0 || ::dup2(input, 0) < 0 || ::dup2(input, 1) < 0 ||
      ::dup2(errors, 2) < 0 || ::chdir(work.c_str()) != 0) {
    // _exit skips the exit handlers and stdio buffers inherited from the parent, which would
    // otherwise run or be flushed twice.
    _exit(127);
  }
  std::vector<char*> argv{const_cast<char*>(kProgram)};
  for (const std::string& script : scripts) argv.push_back(const_cast<char*>(script.c_str()));
  argv.push_back(nullptr);
  ::execvp(kProgram, argv.data());
  _exit(127);
}

}  // namespace

bool gnuplotInstalled() {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "";
  while (true) {
    const std::size_t colon = dirs.find(':');
    // An empty PATH entry means the current directory: "/bin::/usr/bin" tries /bin, then ".", then
    // /usr/bin.
    const std::string dir(dirs.substr(0, colon));
    if (::access((fs::path(dir.empty() ? "." : dir) / kProgram).c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    dirs.remove_prefix(colon + 1);
  }
}

GnuplotRun runGnuplot(const fs::path& work, const std::vector<std::string>& scripts) {
  const pid_t child = ::fork();
  if (child < 0) return {false, {"cannot start gnuplot"}};
  if (child == 0) runChild(work, scripts);
  int status = 0;
  // A signal can interrupt the wait while the child still runs, so EINTR only repeats it.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return {false, {"cannot wait for gnuplot"}};
  }
  // A failed exec, which exits with 127, and a death by signal both count as failure.
  GnuplotRun run{WIFEXITED(status) && WEXITSTATUS(status) == 0, {}};
  std::ifstream errors(work / "gnuplot.err");
  for (std::string line; std::getline(errors, line);) {
    const std::string said = message(line);
    if (said.empty() || isNoNews(said)) continue;
    if (std::find(run.messages.begin(), run.messages.end(), said) == run.messages.end()) {
      run.messages.push_back(said);
    }
  }
  return run;
}
