// The table of trajectory file cases, trajectory_file_cases.tsv, which the
// checker's tests and the plot command's run alike: each case damages one
// file of a clean run's three, and says what a reader makes of it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct FileCase {
  std::string file;    // "Star1.txt"
  std::string damage;  // "line 7", "crlf", ...
  std::string text;    // for line and append, with its escapes undone
  std::string what;    // "accepted", or the refusal after the file's path
  bool accepted() const { return what == "accepted"; }
};

// The cases of the table named by the test's environment variable
// TWOSTARS_FILE_CASES.
std::vector<FileCase> fileCases();

// Writes a clean run's three files into dir, one of them damaged as the
// case says.
void makeCase(const FileCase& c, const std::filesystem::path& dir);
