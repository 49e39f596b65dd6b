/*
 * Runs a program in a forked child with its own directory, environment, limits and redirected
 * output. runProgram waits for the end and returns the exit status and captured text, while
 * startProgram returns at once and leaves the waiting to its caller. Both go through start, which
 * forks, and runChild, which prepares the child and turns it into the program. cleanRunFile keeps
 * the files of one undisturbed run as a reference.
 */
#include "process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Standard error goes to the file err, or, when errorPipe is not -1, into
// that pipe, which no limit of a file's size cuts short.
[[noreturn]] void runChild(const std::vector<std::string>& argv, const fs::path& dir,
                           const RunSettings& settings, const fs::path& out, const fs::path& err,
                           int errorPipe) {
  // Opened before chdir, so a relative name is taken from the parent's directory. The copies that
  // dup2 makes at 0, 1 and 2 stay open across exec; these originals close.
  const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int errFd = errorPipe >= 0
                        ? errorPipe
                        : ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int nullFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (outFd < 0 || errFd < 0 || nullFd < 0 || ::dup2(nullFd, 0) < 0 || ::dup2(outFd, 1) < 0 ||
      ::dup2(errFd, 2) < 0 || ::chdir(dir.c_str()) != 0) {
    // Not exit, which would run handlers and flush stdio buffers copied from the parent.
    _exit(127);
  }
  if (settings.printfExponentDigits) {
    ::setenv("PRINTF_EXPONENT_DIGITS", settings.printfExponentDigits->c_str(), 1);
  } else {
    ::unsetenv("PRINTF_EXPONENT_DIGITS");
  }
  for (const std::string& variable : settings.environment) {
    // Splits at the first equals sign, so a value may itself contain one.
    const std::size_t equals = variable.find('=');
    ::setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
  }
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const auto limit = [](int resource, long value) {
    const rlimit limits = {static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
    if (::setrlimit(resource, &limits) != 0) _exit(127);
  };
  // An ignored signal stays ignored across exec, so a write beyond the limit fails with EFBIG
  // instead of killing the program.
  if (settings.fileSizeLimit) {
    ::signal(SIGXFSZ, SIG_IGN);
    limit(RLIMIT_FSIZE, *settings.fileSizeLimit);
  }
  if (settings.umask) ::umask(static_cast<mode_t>(*settings.umask));
  // Set after the opens above, which a low limit would make fail.
  if (settings.openFilesLimit) limit(RLIMIT_NOFILE, *settings.openFilesLimit);
  ::execv(args[0], args.data());
  _exit(127);
}

pid_t start(const std::vector<std::string>& argv, const fs::path& dir, const RunSettings& settings,
            const fs::path& out, const fs::path& err, int errorPipe = -1) {
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) runChild(argv, dir, settings, out, err, errorPipe);
  return child;
}

std::string readAll(int fd) {
  std::string text;
  char buffer[4096];
  // The loop ends when the last writing end of the pipe is closed.
  for (long count; (count = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw std::runtime_error("cannot read a program's standard error");
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return text;
}

}  // namespace

std::string programFromEnvironment(const char* variable) {
  const char* path = std::getenv(variable);
  if (path == nullptr) throw std::runtime_error(std::string(variable) + " is not set");
  // Made absolute because the child changes directory before it executes the path.
  return fs::absolute(path).string();
}

RunResult runProgram(const std::vector<std::string>& argv, const fs::path& dir,
                     const RunSettings& settings) {
  const TempDir capture;
  const fs::path out = settings.standardOutput.value_or(capture.path() / "stdout");
  int errorPipe[2] = {-1, -1};
  if (!settings.standardError && ::pipe2(errorPipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  const pid_t child =
      start(argv, dir, settings, out, settings.standardError.value_or(""), errorPipe[1]);
  std::string error;
  // The parent's writing end must be closed first, or the read would never see the end. Reading
  // comes before waitpid because a child blocked on a full pipe would never exit.
  if (!settings.standardError) {
    ::close(errorPipe[1]);
    error = readAll(errorPipe[0]);
    ::close(errorPipe[0]);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) throw std::runtime_error("waitpid failed");
  // A program ended by a signal gives -1.
  return RunResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                   settings.standardOutput ? std::string() : readFile(out), error};
}

pid_t startProgram(const std::vector<std::string>& argv, const fs::path& dir,
                   const RunSettings& settings) {
  // No pipe here, since nothing would drain it while the program runs.
  return start(argv, dir, settings, settings.standardOutput.value_or("/dev/null"),
               settings.standardError.value_or("/dev/null"));
}

RunResult runTwostars(const fs::path& dir, const std::optional<std::string>& printfExponentDigits) {
  return runProgram({programFromEnvironment("TWOSTARS_EXECUTABLE")}, dir,
                    RunSettings{printfExponentDigits, {}, {}, {}, {}, {}, {}});
}

const std::string& cleanRunFile(const std::string& name) {
  // Run on the first call only; if it throws, the next call tries again.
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
