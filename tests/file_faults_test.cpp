// The run under file system faults, through a build of the program whose
// file calls fail on demand (faulty_file_calls.cpp), and two runs in one
// directory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "process.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The first records whole lines of the clean run's file.
std::string cleanRecords(const std::string& file, std::size_t records) {
  return cleanRunFile(file).substr(0, records * 61);
}

RunResult runWithFault(const fs::path& dir, const std::string& fault) {
  RunSettings settings;
  settings.environment = {"TWOSTARS_FAULT=" + fault};
  return runProgram({programFromEnvironment("TWOSTARS_WITH_FAULTS")}, dir, settings);
}

// Writes go Planet.txt's first record, then Star1.txt, Star2.txt and
// Planet.txt once per pass: write 3k + 2 is Star1.txt's record k. Opens and
// closes are the three emptyings first, then one per write.
TEST(FileFaults, AFailingFileKeepsOnlyWholeRecordsAndTheOthersComplete) {
  const struct {
    const char* fault;
    int exitStatus;
    const char* report;
    // The records each file keeps, in the order of kRunFiles; -1 for all.
    int kept[3];
  } cases[] = {
      {"write 2 fail",
       1,
       "twostars: cannot write Star1.txt: No space left on device\n",
       {0, -1, -1}},
      {"write 300 partial",
       1,
       "twostars: cannot write Star2.txt: No space left on device\n",
       {-1, 99, -1}},
      {"write 100 full",
       1,
       "twostars: cannot write Planet.txt: No space left on device\n"
       "twostars: cannot write Star1.txt: No space left on device\n"
       "twostars: cannot write Star2.txt: No space left on device\n",
       {33, 33, 33}},
      {"write 5 one",
       1,
       "twostars: cannot write Star1.txt: No space left on device\n",
       {1, -1, -1}},
      {"write 5 short", 0, "", {-1, -1, -1}},
      {"write 7 eintr", 0, "", {-1, -1, -1}},
      {"open 2 fail", 1, "twostars: cannot write Star2.txt: Permission denied\n", {-1, 0, -1}},
      {"open 10 fail", 1, "twostars: cannot write Planet.txt: Permission denied\n", {-1, -1, 2}},
      {"close 8 fail", 1, "twostars: cannot write Star1.txt: Input/output error\n", {2, -1, -1}},
  };
  for (const auto& c : cases) {
    const TempDir dir;
    const RunResult result = runWithFault(dir.path(), c.fault);
    EXPECT_EQ(result.exitStatus, c.exitStatus) << c.fault;
    EXPECT_EQ(result.standardOutput, "") << c.fault;
    EXPECT_EQ(result.standardError, c.report) << c.fault;
    for (int f = 0; f < 3; ++f) {
      const fs::path file = dir.path() / kRunFiles[f];
      const std::string expected =
          c.kept[f] < 0 ? cleanRunFile(kRunFiles[f]) : cleanRecords(kRunFiles[f], c.kept[f]);
      // A file whose emptying failed is never made.
      const std::string content = fs::exists(file) ? readFile(file) : std::string();
      EXPECT_EQ(content, expected) << c.fault << ": " << kRunFiles[f];
    }
  }
}

TEST(FileFaults, WithoutAFaultTheTestsBuildIsTheProgram) {
  const TempDir dir;
  const RunResult result = runWithFault(dir.path(), "none 0 none");
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.standardError, "");
  for (const char* file : kRunFiles)
    EXPECT_EQ(readFile(dir.path() / file), cleanRunFile(file)) << file;
}

// A run stopped after its first record holds the directory until it ends.
pid_t startStoppedRun(const fs::path& dir) {
  RunSettings settings;
  settings.environment = {"TWOSTARS_FAULT=write 1 stop"};
  const pid_t pid = startProgram({programFromEnvironment("TWOSTARS_WITH_FAULTS")}, dir, settings);
  int status = 0;
  if (::waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status)) {
    throw std::runtime_error("the first run did not stop");
  }
  return pid;
}

int waitForExit(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) throw std::runtime_error("waitpid failed");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RunLock, ASecondRunInTheSameDirectoryChangesNothing) {
  const TempDir dir;
  const pid_t first = startStoppedRun(dir.path());
  const std::string held = readFile(dir.path() / "Planet.txt");
  EXPECT_EQ(held, cleanRecords("Planet.txt", 1));

  const RunResult second = runTwostars(dir.path());
  EXPECT_EQ(second.exitStatus, 1);
  EXPECT_EQ(second.standardOutput, "");
  EXPECT_EQ(second.standardError, "twostars: another run is writing in this directory\n");
  EXPECT_EQ(readFile(dir.path() / "Planet.txt"), held);
  EXPECT_EQ(readFile(dir.path() / "Star1.txt"), "");
  EXPECT_EQ(readFile(dir.path() / "Star2.txt"), "");

  ::kill(first, SIGCONT);
  EXPECT_EQ(waitForExit(first), 0);
  for (const char* file : kRunFiles)
    EXPECT_EQ(readFile(dir.path() / file), cleanRunFile(file)) << file;
}

TEST(RunLock, AKilledRunLeavesNoLockBehind) {
  const TempDir dir;
  const pid_t first = startStoppedRun(dir.path());
  ::kill(first, SIGKILL);
  EXPECT_EQ(waitForExit(first), -1);

  const RunResult next = runTwostars(dir.path());
  EXPECT_EQ(next.exitStatus, 0);
  EXPECT_EQ(next.standardError, "");
  for (const char* file : kRunFiles)
    EXPECT_EQ(readFile(dir.path() / file), cleanRunFile(file)) << file;
  // No lock file or other trace is left in the directory.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 3u);
}

// Two runs in different directories do not hold each other up.
TEST(RunLock, RunsInOtherDirectoriesGoOn) {
  const TempDir held, other;
  const pid_t first = startStoppedRun(held.path());
  EXPECT_EQ(runTwostars(other.path()).exitStatus, 0);
  ::kill(first, SIGCONT);
  EXPECT_EQ(waitForExit(first), 0);
}

}  // namespace
