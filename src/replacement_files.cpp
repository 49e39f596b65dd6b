/*
 * Each write puts its content into a randomly named temporary in the target's own directory and
 * notes the pair in pending_; commit checks all targets and then renames the pairs in order.
 * pending_ is the only state the calls share, and clearing it ends the set. temporaryName and
 * isTemporaryOf rely on the same marker, length and alphabet, so a later process can recognise
 * what an earlier one left.
 */
#include "replacement_files.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include "file_calls.h"
#include "shown_text.h"
#include "write_all.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarker = ".new-";
constexpr std::size_t kRandomLength = 6;
constexpr std::string_view kRandomCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

[[noreturn]] void fail(const fs::path& path, int error) {
  throw FileWriteError(path, std::strerror(error));
}

// ".NAME.new-" and six random characters.
std::string temporaryName(const std::string& name, std::mt19937& random) {
  // The distribution includes both its ends, hence the size less one: 0 to 61 for 62 characters.
  std::uniform_int_distribution<std::size_t> pick(0, kRandomCharacters.size() - 1);
  std::string temporary = "." + name + std::string(kMarker);
  for (std::size_t i = 0; i < kRandomLength; ++i) temporary += kRandomCharacters[pick(random)];
  return temporary;
}

bool isTemporaryOf(const std::string& entry, const std::string& name) {
  const std::string prefix = "." + name + std::string(kMarker);
  // For "a.txt" the prefix ".a.txt.new-" has 11 characters, so only entries of exactly 17 go on.
  if (entry.size() != prefix.size() + kRandomLength ||
      entry.compare(0, prefix.size(), prefix) != 0) {
    return false;
  }
  return entry.find_first_not_of(kRandomCharacters, prefix.size()) == std::string::npos;
}

// Creates a new temporary beside target; its descriptor, or -1 with errno
// set.
int createTemporary(const fs::path& target, bool binary, fs::path& temporary) {
  static std::mt19937 random(std::random_device{}());
  const std::string name = target.filename().string();
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = target.parent_path() / temporaryName(name, random);
    const int fd = createNew(temporary.string().c_str(), binary);
    // Only a name already taken is worth another draw; any other error goes straight to the
    // caller.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

FileWriteError::FileWriteError(const fs::path& path, const std::string& reason)
    : std::runtime_error(shownLine(path.string()) + ": " + reason) {}

ReplacementFiles::~ReplacementFiles() { removeTemporaries(); }

void ReplacementFiles::removeTemporaries() {
  for (const Pending& p : pending_) {
    std::error_code ignored;
    fs::remove(p.temporary, ignored);
  }
  pending_.clear();
}

void ReplacementFiles::write(const fs::path& target, std::string_view content, bool binary) {
  fs::path temporary;
  const int fd = createTemporary(target, binary, temporary);
  if (fd < 0) fail(target, errno);
  // Noted before the first byte is written, so that a failure below removes this temporary too.
  pending_.push_back({temporary, target});
  std::size_t stored;
  int error = writeAll(fd, content.data(), content.size(), stored) ? 0 : errno;
  // Closing can report a failed write late, but an earlier error takes precedence.
  if (closeFile(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    removeTemporaries();
    fail(target, error);
  }
}

void ReplacementFiles::commit() {
  for (const Pending& p : pending_) {
    std::error_code error;
    // The status is the link's own, so a link to a directory does not count as one; nor does a
    // missing target.
    if (fs::is_directory(fs::symlink_status(p.target, error))) {
      // A copy, because removeTemporaries clears pending_ and p would dangle.
      const fs::path target = p.target;
      removeTemporaries();
      fail(target, EISDIR);
    }
  }
  for (const Pending& p : pending_) {
    std::error_code error;
    fs::rename(p.temporary, p.target, error);
    if (error) {
      const fs::path target = p.target;
      // Targets already renamed stay replaced; only the temporaries still waiting are removed.
      removeTemporaries();
      throw FileWriteError(target, error.message());
    }
  }
  pending_.clear();
}

void removeLeftoverTemporaries(const fs::path& dir, const std::vector<std::string>& names) {
  std::error_code error;
  // A directory that cannot be opened gives an empty loop, not an exception.
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
    const std::string entryName = entry.path().filename().string();
    for (const std::string& name : names) {
      if (isTemporaryOf(entryName, name)) {
        std::error_code ignored;
        fs::remove(entry.path(), ignored);
      }
    }
  }
}
