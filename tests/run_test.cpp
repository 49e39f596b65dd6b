// The program as a user runs it: files, silence, exit status and failures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "process.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

TEST(Run, WritesThreeFixedWidthTablesSilently) {
  const TempDir dir;
  const RunResult result = runTwostars(dir.path());
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.standardOutput, "");
  EXPECT_EQ(result.standardError, "");

  const struct {
    const char* file;
    std::size_t records;
  } expected[] = {{"Star1.txt", 399}, {"Star2.txt", 399}, {"Planet.txt", 400}};
  for (const auto& e : expected) {
    const std::string content = readFile(dir.path() / e.file);
    ASSERT_EQ(content.size(), e.records * 61) << e.file;
    const auto lines = splitLines(content);
    ASSERT_EQ(lines.size(), e.records) << e.file;
    for (const std::string& line : lines) ASSERT_EQ(line.size(), 60u) << e.file << ": " << line;
  }
  EXPECT_EQ(splitLines(readFile(dir.path() / "Planet.txt"))[0],
            "                -0.5                   1                   0");
  EXPECT_EQ(fs::directory_entry(dir.path() / "Star1.txt").file_size(),
            cleanRunFile("Star1.txt").size());
}

TEST(Run, IsTheSameEveryTimeAndWhateverTheExponentSetting) {
  for (const char* digits : {"2", "3"}) {
    const TempDir dir;
    EXPECT_EQ(runTwostars(dir.path(), std::string(digits)).exitStatus, 0);
    for (const char* file : kRunFiles) {
      EXPECT_EQ(readFile(dir.path() / file), cleanRunFile(file)) << file;
    }
  }
}

TEST(Run, ReplacesWhatTheFilesHeldBefore) {
  const TempDir dir;
  for (const char* file : kRunFiles) {
    writeFile(dir.path() / file, std::string(100000, 'x') + "\nstale line\n");
  }
  EXPECT_EQ(runTwostars(dir.path()).exitStatus, 0);
  for (const char* file : kRunFiles) EXPECT_EQ(readFile(dir.path() / file), cleanRunFile(file));
}

// Root may write anywhere, so the failures are ones that hold for root too: a
// directory standing where a file should be, and a file that is a link to a
// device that is always full.
TEST(Run, AFileThatCannotBeWrittenIsReportedOnceAndTheOthersComplete) {
  const struct {
    const char* file;
    bool fullDevice;
    const char* message;
  } cases[] = {
      {"Star1.txt", false, "twostars: cannot write Star1.txt: Is a directory\n"},
      {"Star2.txt", true, "twostars: cannot write Star2.txt: No space left on device\n"},
      {"Planet.txt", false, "twostars: cannot write Planet.txt: Is a directory\n"},
      {"Planet.txt", true, "twostars: cannot write Planet.txt: No space left on device\n"},
  };
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "/dev/full is not available";
  for (const auto& c : cases) {
    const TempDir dir;
    if (c.fullDevice) {
      fs::create_symlink("/dev/full", dir.path() / c.file);
    } else {
      fs::create_directory(dir.path() / c.file);
    }
    const RunResult result = runTwostars(dir.path());
    EXPECT_EQ(result.exitStatus, 1) << c.file;
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError, c.message);
    for (const char* file : kRunFiles) {
      if (std::string(file) != c.file) {
        EXPECT_EQ(readFile(dir.path() / file), cleanRunFile(file)) << file << " beside " << c.file;
      }
    }
  }
}

TEST(Run, EveryFailingFileIsReported) {
  const TempDir dir;
  fs::create_directory(dir.path() / "Star1.txt");
  fs::create_symlink("/dev/full", dir.path() / "Planet.txt");
  const RunResult result = runTwostars(dir.path());
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.standardError,
            "twostars: cannot write Star1.txt: Is a directory\n"
            "twostars: cannot write Planet.txt: No space left on device\n");
  EXPECT_EQ(readFile(dir.path() / "Star2.txt"), cleanRunFile("Star2.txt"));
}

// The shipped file calls on a real file system that refuses to grow a file
// past a size: each file keeps the whole records below the limit, a record
// that the limit cuts is cut back, however little of it was stored, and each
// file's failure is said once.
TEST(Run, AFileThatFillsUpKeepsOnlyWholeRecords) {
  const struct {
    long limit;
    std::size_t records;  // that each file keeps
  } cases[] = {{100, 1}, {62, 1}, {183, 3}};
  for (const auto& c : cases) {
    const TempDir dir;
    RunSettings settings;
    settings.fileSizeLimit = c.limit;
    const RunResult result =
        runProgram({programFromEnvironment("TWOSTARS_EXECUTABLE")}, dir.path(), settings);
    EXPECT_EQ(result.exitStatus, 1) << c.limit;
    // Planet.txt writes its next record first, in the pass before the stars'.
    EXPECT_EQ(result.standardError,
              "twostars: cannot write Planet.txt: File too large\n"
              "twostars: cannot write Star1.txt: File too large\n"
              "twostars: cannot write Star2.txt: File too large\n")
        << c.limit;
    for (const char* file : kRunFiles) {
      EXPECT_EQ(readFile(dir.path() / file), cleanRunFile(file).substr(0, c.records * 61))
          << c.limit << ": " << file;
    }
  }
}

// The files get the permissions that the umask leaves of 0666, as files
// that any program makes do.
TEST(Run, TheFilesGetTheModeThatTheUmaskLeaves) {
  const struct { unsigned umask, mode; } cases[] = {{002, 0664}, {027, 0640}};
  for (const auto& c : cases) {
    const TempDir dir;
    RunSettings settings;
    settings.umask = c.umask;
    EXPECT_EQ(runProgram({programFromEnvironment("TWOSTARS_EXECUTABLE")}, dir.path(), settings)
                  .exitStatus,
              0);
    for (const char* file : kRunFiles) {
      struct stat status;
      ASSERT_EQ(::stat((dir.path() / file).c_str(), &status), 0) << file;
      EXPECT_EQ(status.st_mode & 0777, c.mode) << file << " under umask " << c.umask;
    }
  }
}

// With no descriptor left, the directory cannot be opened to be locked, and
// no file to be written: the run says which files it could not write, and
// not that another run holds the directory. The limit is the least with
// which the program starts at all, so that none is left once it runs,
// whatever its build needs to start.
TEST(Run, WithNoDescriptorLeftItSaysWhichFilesItCouldNotWrite) {
  const TempDir dir;
  RunSettings settings;
  for (settings.openFilesLimit = 3;; ++*settings.openFilesLimit) {
    ASSERT_LT(*settings.openFilesLimit, 64) << "the program does not start";
    if (runProgram({programFromEnvironment("TWOSTARS_EXECUTABLE"), "--version"}, dir.path(),
                   settings)
            .exitStatus == 0) {
      break;
    }
  }
  const RunResult result =
      runProgram({programFromEnvironment("TWOSTARS_EXECUTABLE")}, dir.path(), settings);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.standardError,
            "twostars: cannot write Star1.txt: Too many open files\n"
            "twostars: cannot write Star2.txt: Too many open files\n"
            "twostars: cannot write Planet.txt: Too many open files\n");
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
