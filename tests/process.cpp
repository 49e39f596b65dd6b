#include "process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <stdexcept>

#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void runChild(const std::vector<std::string>& argv, const fs::path& dir,
                           const RunSettings& settings, const fs::path& out, const fs::path& err) {
  const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int nullFd = ::open("/dev/null", O_RDONLY);
  if (outFd < 0 || errFd < 0 || nullFd < 0 || ::dup2(nullFd, 0) < 0 || ::dup2(outFd, 1) < 0 ||
      ::dup2(errFd, 2) < 0 || ::chdir(dir.c_str()) != 0) {
    _exit(127);
  }
  if (settings.printfExponentDigits) {
    ::setenv("PRINTF_EXPONENT_DIGITS", settings.printfExponentDigits->c_str(), 1);
  } else {
    ::unsetenv("PRINTF_EXPONENT_DIGITS");
  }
  for (const std::string& variable : settings.environment) {
    const std::size_t equals = variable.find('=');
    ::setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
  }
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  ::execv(args[0], args.data());
  _exit(127);
}

pid_t start(const std::vector<std::string>& argv, const fs::path& dir, const RunSettings& settings,
            const fs::path& out, const fs::path& err) {
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) runChild(argv, dir, settings, out, err);
  return child;
}

}  // namespace

std::string programFromEnvironment(const char* variable) {
  const char* path = std::getenv(variable);
  if (path == nullptr) throw std::runtime_error(std::string(variable) + " is not set");
  return fs::absolute(path).string();
}

RunResult runProgram(const std::vector<std::string>& argv, const fs::path& dir,
                     const RunSettings& settings) {
  const TempDir capture;
  const fs::path out = settings.standardOutput.value_or(capture.path() / "stdout");
  const fs::path err = settings.standardError.value_or(capture.path() / "stderr");
  const pid_t child = start(argv, dir, settings, out, err);
  int status = 0;
  if (::waitpid(child, &status, 0) != child) throw std::runtime_error("waitpid failed");
  return RunResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                   settings.standardOutput ? std::string() : readFile(out),
                   settings.standardError ? std::string() : readFile(err)};
}

pid_t startProgram(const std::vector<std::string>& argv, const fs::path& dir,
                   const RunSettings& settings) {
  return start(argv, dir, settings, settings.standardOutput.value_or("/dev/null"),
               settings.standardError.value_or("/dev/null"));
}

RunResult runTwostars(const fs::path& dir, const std::optional<std::string>& printfExponentDigits) {
  return runProgram({programFromEnvironment("TWOSTARS_EXECUTABLE")}, dir,
                    RunSettings{printfExponentDigits, {}, std::nullopt, std::nullopt});
}

const std::string& cleanRunFile(const std::string& name) {
  static const auto files = [] {
    const TempDir dir;
    const RunResult result = runTwostars(dir.path());
    if (result.exitStatus != 0) {
      throw std::runtime_error("the clean run failed: " + result.standardError);
    }
    std::map<std::string, std::string> contents;
    for (const char* file : kRunFiles) {
      contents[file] = readFile(dir.path() / file);
    }
    return contents;
  }();
  return files.at(name);
}
