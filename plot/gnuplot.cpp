#include "gnuplot.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace fs = std::filesystem;

namespace {

constexpr const char* kProgram = "gnuplot";

bool isNoNews(std::string_view message) {
  return message.ends_with("frames in animation sequence") ||
         message.find("Skipping data file with no valid points") != std::string_view::npos;
}

std::string trimmed(const std::string& line) {
  const std::size_t start = line.find_first_not_of(" \t\r");
  if (start == std::string::npos) return "";
  return line.substr(start, line.find_last_not_of(" \t\r") + 1 - start);
}

[[noreturn]] void runChild(const fs::path& work, const std::vector<std::string>& scripts) {
  const int input = ::open("/dev/null", O_RDWR);
  const int errors = ::open((work / "gnuplot.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (input < 0 || errors < 0 || ::dup2(input, 0) < 0 || ::dup2(input, 1) < 0 ||
      ::dup2(errors, 2) < 0 || ::chdir(work.c_str()) != 0 ||
      ::setenv("LC_ALL", "C.UTF-8", 1) != 0) {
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
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return {false, {"cannot wait for gnuplot"}};
  }
  GnuplotRun run{WIFEXITED(status) && WEXITSTATUS(status) == 0, {}};
  std::ifstream errors(work / "gnuplot.err");
  for (std::string line; std::getline(errors, line);) {
    const std::string message = trimmed(line);
    if (message.empty() || isNoNews(message)) continue;
    if (std::find(run.messages.begin(), run.messages.end(), message) == run.messages.end()) {
      run.messages.push_back(message);
    }
  }
  return run;
}
