#include "run_files.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void refuse(const std::filesystem::path& file, std::size_t line,
                         const std::string& what) {
  std::string message = file.string();
  if (line > 0) message += ":" + std::to_string(line);
  throw RunFileError(message + ": " + what);
}

std::string readWhole(const std::filesystem::path& file) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.string().c_str(), "rb"),
                                                           std::fclose);
  if (!in) refuse(file, 0, std::strerror(errno));
  std::string content;
  char buffer[65536];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, in.get())) > 0)
    content.append(buffer, count);
  if (std::ferror(in.get())) refuse(file, 0, std::strerror(errno));
  return content;
}

bool parseNumber(std::string_view text, double& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// A field as a message shows it: printable, and short even when the field
// is not.
std::string shown(std::string_view field) {
  constexpr std::size_t kLongest = 24;
  std::string text;
  for (const char c : field.substr(0, kLongest)) {
    if (c >= ' ' && c <= '~') {
      text += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
      text += escaped;
    }
  }
  return field.size() > kLongest ? text + "..." : text;
}

// The fields of a record, separated by runs of spaces.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> result;
  std::size_t start = line.find_first_not_of(' ');
  while (start != std::string_view::npos) {
    const std::size_t end = std::min(line.find(' ', start), line.size());
    result.push_back(line.substr(start, end - start));
    start = line.find_first_not_of(' ', end);
  }
  return result;
}

std::vector<Vec3> readRunFile(const std::filesystem::path& file, std::size_t records) {
  const std::string content = readWhole(file);
  std::vector<Vec3> path;
  std::string_view rest = content;
  std::size_t number = 0;
  while (!rest.empty()) {
    ++number;
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) refuse(file, number, "the last line has no line end");
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (number > records) {
      refuse(file, number, "more records than the run's " + std::to_string(records));
    }
    const auto parts = fields(line);
    if (parts.size() != 3) {
      refuse(file, number,
             "expected three numbers, found " + std::to_string(parts.size()) + " fields");
    }
    Vec3 position;
    for (int i = 0; i < 3; ++i) {
      if (!parseNumber(parts[i], position[i])) {
        refuse(file, number, "not a number: " + shown(parts[i]));
      }
    }
    path.push_back(position);
  }
  if (number < records) {
    refuse(file, number + 1,
           "the file ends after " + std::to_string(number) + " of the run's " +
               std::to_string(records) + " records");
  }
  return path;
}

}  // namespace

Paths readRunFiles(const std::filesystem::path& dir) {
  Paths paths;
  for (int b = 0; b < 3; ++b) {
    const TrajectoryFile& file = kTrajectoryFiles[b];
    paths[b] = readRunFile(dir / (std::string(file.body) + ".txt"),
                           static_cast<std::size_t>(file.records()));
  }
  return paths;
}
