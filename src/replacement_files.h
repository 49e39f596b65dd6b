// Files that replace others whole and together. Each is written under a
// temporary name of its own beside its final one, created only where that
// name is free, so that no link planted there is followed and no other
// writer's temporary is touched; only once every file of the set has been
// written and closed are they renamed into place, in the order written. A
// reader finds each file old or new, never in part. On a failure before the
// renames every temporary is removed and the old files stand as they were;
// a target that a rename could not replace, such as a directory, fails the
// set before any rename.
//
// A temporary is named ".NAME.new-XXXXXX" for the final name NAME, so that
// removeLeftoverTemporaries can find those that a killed writer left.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A failure, whose message is "PATH: REASON", the path as the caller named
// it, shown as shownLine shows it, and the reason, the system's as a rule.
class FileWriteError : public std::runtime_error {
 public:
  FileWriteError(const std::filesystem::path& path, const std::string& reason);
};

class ReplacementFiles {
 public:
  ReplacementFiles() = default;
  ReplacementFiles(const ReplacementFiles&) = delete;
  ReplacementFiles& operator=(const ReplacementFiles&) = delete;
  // Removes the temporaries of a set that was not committed.
  ~ReplacementFiles();

  // Writes content to a new temporary beside target, in text mode, or with
  // binary set, byte for byte.
  void write(const std::filesystem::path& target, std::string_view content, bool binary);

  // Renames every temporary into place.
  void commit();

 private:
  struct Pending {
    std::filesystem::path temporary, target;
  };
  void removeTemporaries();
  std::vector<Pending> pending_;
};

// Removes the temporaries of the named files that stand in dir; a name that
// is not of a temporary, or is of another file's, is left alone.
void removeLeftoverTemporaries(const std::filesystem::path& dir,
                               const std::vector<std::string>& names);
