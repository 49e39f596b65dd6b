#include "process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::string executable() {
  const char* path = std::getenv("TWOSTARS_EXECUTABLE");
  if (path == nullptr) throw std::runtime_error("TWOSTARS_EXECUTABLE is not set");
  return fs::absolute(path).string();
}

[[noreturn]] void runChild(const std::string& program, const fs::path& dir,
                           const std::optional<std::string>& printfExponentDigits,
                           const fs::path& out, const fs::path& err) {
  const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int nullFd = ::open("/dev/null", O_RDONLY);
  if (outFd < 0 || errFd < 0 || nullFd < 0 || ::dup2(nullFd, 0) < 0 || ::dup2(outFd, 1) < 0 ||
      ::dup2(errFd, 2) < 0 || ::chdir(dir.c_str()) != 0) {
    _exit(127);
  }
  if (printfExponentDigits) {
    ::setenv("PRINTF_EXPONENT_DIGITS", printfExponentDigits->c_str(), 1);
  } else {
    ::unsetenv("PRINTF_EXPONENT_DIGITS");
  }
  ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

}  // namespace

RunResult runTwostars(const fs::path& dir, const std::optional<std::string>& printfExponentDigits) {
  const std::string program = executable();
  const TempDir capture;
  const fs::path out = capture.path() / "stdout";
  const fs::path err = capture.path() / "stderr";

  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) runChild(program, dir, printfExponentDigits, out, err);

  int status = 0;
  if (::waitpid(child, &status, 0) != child) throw std::runtime_error("waitpid failed");
  return RunResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
}
