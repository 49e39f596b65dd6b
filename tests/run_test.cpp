// The program as a user runs it: files, silence, exit status and failures.
#include <gtest/gtest.h>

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

}  // namespace
