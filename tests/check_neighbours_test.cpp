// twostars-check beside what else happens in its directory: a reference
// that cannot be replaced, a check that is killed, a second check, and a
// run that is writing or wants to write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "process.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

const char* const kReferenceFiles[] = {"Star1.txt", "Star2.txt", "Planet.txt"};

// The reference of a clean check of the run, made once.
const std::string& cleanReference(const std::string& file) {
  static const auto files = [] {
    const TempDir dir;
    for (const char* name : kRunFiles) writeFile(dir.path() / name, cleanRunFile(name));
    if (runProgram({programFromEnvironment("TWOSTARS_CHECK_EXECUTABLE")}, dir.path()).exitStatus !=
        1) {
      throw std::runtime_error("the clean check failed");
    }
    std::map<std::string, std::string> contents;
    for (const char* name : kReferenceFiles) {
      contents[name] = readFile(dir.path() / "reference" / name);
    }
    return contents;
  }();
  return files.at(file);
}

// A run's files, and a reference of an earlier check whose files say so.
void prepare(const fs::path& dir) {
  for (const char* name : kRunFiles) writeFile(dir / name, cleanRunFile(name));
  fs::create_directory(dir / "reference");
  for (const char* name : kReferenceFiles) writeFile(dir / "reference" / name, "old\n");
}

std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

RunSettings withFault(const std::string& fault) {
  RunSettings settings;
  settings.environment = {"TWOSTARS_FAULT=" + fault};
  return settings;
}

int waitForExit(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) throw std::runtime_error("waitpid failed");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts a build of a program with file calls that fail on demand, and
// waits until it stops itself after its first write.
pid_t startStopped(const char* program, const fs::path& dir) {
  const pid_t pid = startProgram({programFromEnvironment(program)}, dir, withFault("write 1 stop"));
  int status = 0;
  if (::waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status)) {
    throw std::runtime_error(std::string(program) + " did not stop");
  }
  return pid;
}

// Whether the process is still at work, as one that waits for a lock is,
// some time after it started.
bool stillRunning(pid_t pid) {
  ::usleep(300000);
  int status = 0;
  return ::waitpid(pid, &status, WNOHANG) == 0;
}

// The reference's files hold the old set, whole, and no temporary stands
// beside them.
void expectOldSet(const fs::path& dir, const std::string& what) {
  EXPECT_EQ(entries(dir / "reference"),
            (std::vector<std::string>{"Planet.txt", "Star1.txt", "Star2.txt"}))
      << what;
  for (const char* name : kReferenceFiles) {
    const fs::path file = dir / "reference" / name;
    if (fs::is_regular_file(file)) {
      EXPECT_EQ(readFile(file), "old\n") << what << ": " << name;
    }
  }
}

void expectNewSet(const fs::path& dir, const std::string& what) {
  EXPECT_EQ(entries(dir / "reference"),
            (std::vector<std::string>{"Planet.txt", "Star1.txt", "Star2.txt"}))
      << what;
  for (const char* name : kReferenceFiles) {
    EXPECT_EQ(readFile(dir / "reference" / name), cleanReference(name)) << what << ": " << name;
  }
}

// A failure leaves the old set whole and no temporary behind; a planted
// link is never followed.
TEST(CheckNeighbours, TheReferenceIsReplacedAsASetOrNotAtAll) {
  const struct {
    const char* what;
    const char* fault;  // for the checker's file calls, or none
    const char* message;
  } cases[] = {
      {"full disk at the second file", "write 2 fail",
       "twostars-check: cannot write reference/Star2.txt: No space left on device\n"},
      {"full disk within the last file", "write 3 partial",
       "twostars-check: cannot write reference/Planet.txt: No space left on device\n"},
      {"a directory in place of a file", nullptr,
       "twostars-check: cannot write reference/Star2.txt: Is a directory\n"},
  };
  for (const auto& c : cases) {
    const TempDir dir;
    prepare(dir.path());
    if (c.fault == nullptr) {
      fs::remove(dir.path() / "reference" / "Star2.txt");
      fs::create_directory(dir.path() / "reference" / "Star2.txt");
    }
    const RunResult result =
        c.fault ? runProgram({programFromEnvironment("TWOSTARS_CHECK_WITH_FAULTS")}, dir.path(),
                             withFault(c.fault))
                : runProgram({programFromEnvironment("TWOSTARS_CHECK_EXECUTABLE")}, dir.path());
    EXPECT_EQ(result.exitStatus, 2) << c.what;
    EXPECT_EQ(result.standardOutput, "") << c.what;
    EXPECT_EQ(result.standardError, c.message) << c.what;
    expectOldSet(dir.path(), c.what);
  }
}

TEST(CheckNeighbours, APlantedLinkIsNeverFollowed) {
  const TempDir dir;
  prepare(dir.path());
  writeFile(dir.path() / "victim.txt", "the victim\n");
  for (const char* name : {".Planet.txt.new", ".Planet.txt.new-AAAAAA"}) {
    fs::create_symlink("../victim.txt", dir.path() / "reference" / name);
  }
  EXPECT_EQ(
      runProgram({programFromEnvironment("TWOSTARS_CHECK_EXECUTABLE")}, dir.path()).exitStatus, 1);
  EXPECT_EQ(readFile(dir.path() / "victim.txt"), "the victim\n");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.path() / "reference" / "Planet.txt")));
  EXPECT_EQ(readFile(dir.path() / "reference" / "Planet.txt"), cleanReference("Planet.txt"));
}

// A check killed between its writes leaves the old set whole; the next one
// removes what it left and writes the new set.
TEST(CheckNeighbours, AKilledCheckLeavesTheOldSetAndTheNextOneCleansUp) {
  const TempDir dir;
  prepare(dir.path());
  const pid_t killed = startStopped("TWOSTARS_CHECK_WITH_FAULTS", dir.path());
  ::kill(killed, SIGKILL);
  EXPECT_EQ(waitForExit(killed), -1);
  EXPECT_EQ(entries(dir.path() / "reference").size(), 4u) << "the killed check's temporary";
  for (const char* name : kReferenceFiles) {
    EXPECT_EQ(readFile(dir.path() / "reference" / name), "old\n") << name;
  }

  EXPECT_EQ(
      runProgram({programFromEnvironment("TWOSTARS_CHECK_EXECUTABLE")}, dir.path()).exitStatus, 1);
  expectNewSet(dir.path(), "after the killed check");
}

// The second check waits while the first replaces the reference, and both
// succeed; so do many pairs started at once.
TEST(CheckNeighbours, TwoChecksAtOnceBothSucceedOneAfterTheOther) {
  const TempDir dir;
  prepare(dir.path());
  const pid_t first = startStopped("TWOSTARS_CHECK_WITH_FAULTS", dir.path());
  const pid_t second =
      startProgram({programFromEnvironment("TWOSTARS_CHECK_EXECUTABLE")}, dir.path());
  EXPECT_TRUE(stillRunning(second));
  ::kill(first, SIGCONT);
  EXPECT_EQ(waitForExit(first), 1);
  EXPECT_EQ(waitForExit(second), 1);
  expectNewSet(dir.path(), "after two checks");

  for (int pair = 0; pair < 20; ++pair) {
    std::vector<pid_t> checks;
    for (int i = 0; i < 2; ++i) {
      checks.push_back(
          startProgram({programFromEnvironment("TWOSTARS_CHECK_EXECUTABLE")}, dir.path()));
    }
    for (const pid_t check : checks) EXPECT_EQ(waitForExit(check), 1) << "pair " << pair;
  }
  expectNewSet(dir.path(), "after the pairs");
}

// A check waits for a run that is writing, and then checks the whole run.
TEST(CheckNeighbours, ACheckWaitsForARunThatIsWriting) {
  const TempDir dir, clean;
  for (const char* name : kRunFiles) writeFile(clean.path() / name, cleanRunFile(name));
  const RunResult expected =
      runProgram({programFromEnvironment("TWOSTARS_CHECK_EXECUTABLE"), "--tsv"}, clean.path());

  const TempDir output;
  RunSettings toFiles;
  toFiles.standardOutput = output.path() / "stdout";
  toFiles.standardError = output.path() / "stderr";
  const pid_t run = startStopped("TWOSTARS_WITH_FAULTS", dir.path());
  const pid_t check = startProgram({programFromEnvironment("TWOSTARS_CHECK_EXECUTABLE"), "--tsv"},
                                   dir.path(), toFiles);
  EXPECT_TRUE(stillRunning(check));
  ::kill(run, SIGCONT);
  EXPECT_EQ(waitForExit(run), 0);
  EXPECT_EQ(waitForExit(check), 1);
  EXPECT_EQ(readFile(output.path() / "stdout"), expected.standardOutput);
  EXPECT_EQ(readFile(output.path() / "stderr"), "");
  expectNewSet(dir.path(), "after the run");
}

// A run is refused while a check reads its directory, and says so.
TEST(CheckNeighbours, ARunBesideACheckIsRefusedAndNamesTheCheck) {
  const TempDir dir;
  prepare(dir.path());
  const pid_t check = startStopped("TWOSTARS_CHECK_WITH_FAULTS", dir.path());
  const RunResult run = runTwostars(dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardError,
            "twostars: twostars-check or twostars-plot is reading this directory\n");
  for (const char* name : kRunFiles) {
    EXPECT_EQ(readFile(dir.path() / name), cleanRunFile(name)) << name;
  }
  ::kill(check, SIGCONT);
  EXPECT_EQ(waitForExit(check), 1);
}

}  // namespace
