// The file calls that the program and the checker ship with, on a real file
// system.
#include "file_calls.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Whatever stands at the name, a file or a link to one or to nothing, is
// never opened: the name is taken.
TEST(FileCalls, CreateNewNeverOpensWhatStandsThere) {
  const TempDir dir;
  const fs::path victim = dir.path() / "victim.txt";
  writeFile(victim, "the victim\n");
  const struct {
    const char* name;
    void (*plant)(const fs::path& at, const fs::path& victim);
  } cases[] = {
      {"a file", [](const fs::path& at, const fs::path&) { writeFile(at, "in the way\n"); }},
      {"a link to a file",
       [](const fs::path& at, const fs::path& v) { fs::create_symlink(v, at); }},
      {"a dangling link",
       [](const fs::path& at, const fs::path& v) { fs::create_symlink(v.string() + ".new", at); }},
  };
  for (const auto& c : cases) {
    const fs::path at = dir.path() / "taken";
    c.plant(at, victim);
    errno = 0;
    EXPECT_EQ(createNew(at.c_str(), true), -1) << c.name;
    EXPECT_EQ(errno, EEXIST) << c.name;
    EXPECT_EQ(readFile(victim), "the victim\n") << c.name;
    EXPECT_FALSE(fs::exists(victim.string() + ".new")) << c.name;
    fs::remove(at);
  }
}

// A new file gets the permissions that the umask leaves of 0666.
TEST(FileCalls, CreateNewMakesAFileAsTheUmaskSays) {
  const TempDir dir;
  const mode_t previous = ::umask(002);
  const int fd = createNew((dir.path() / "new.txt").c_str(), false);
  ::umask(previous);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(closeFile(fd), 0);
  struct stat status;
  ASSERT_EQ(::stat((dir.path() / "new.txt").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0664u);
}

}  // namespace
