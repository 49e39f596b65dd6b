/*
 * Turns a tab-separated table into cases and lays each one out on disk. fileCases reads the table
 * and undoes the escapes of the text field alone; makeCase then writes clean copies of two files
 * and puts the damaged one, or something that is no regular file, in the third's place. The word
 * that starts the damage picks the branch, and a number after it says which line or how many
 * bytes.
 */
#include "trajectory_grammar.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <stdexcept>

#include "process.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::string unescaped(const std::string& text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash that ends the text has nothing to escape and is kept.
    if (text[i] != '\\' || i + 1 == text.size()) {
      result += text[i];
      continue;
    }
    const char kind = text[++i];
    if (kind == 't') {
      result += '\t';
    } else if (kind == 'r') {
      result += '\r';
    } else if (kind == 'n') {
      result += '\n';
    } else if (kind == 'x') {
      // Takes two hexadecimal digits, "\x41" giving "A", and then steps over both.
      result += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      result += kind;
    }
  }
  return result;
}

std::vector<std::string> split(const std::string& line, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0, end;
  while ((end = line.find(separator, start)) != std::string::npos) {
    parts.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  // The rest after the last separator is a part even when empty, so "a\t\t" gives three parts.
  parts.push_back(line.substr(start));
  return parts;
}

std::string joined(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// The number after the damage's word, "line 7" giving 7.
std::size_t argument(const std::string& damage) {
  return std::stoul(damage.substr(damage.find(' ') + 1));
}

// Binding is what creates the file at the path, and it remains there once the descriptor is
// closed.
void makeSocket(const fs::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address starts zeroed and its last byte is never copied to, so the path stays terminated.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("cannot make a socket at " + path.string());
  }
  ::close(fd);
}

}  // namespace

std::vector<FileCase> fileCases() {
  std::ifstream table(programFromEnvironment("TWOSTARS_FILE_CASES"));
  std::vector<FileCase> cases;
  for (std::string line; std::getline(table, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = split(line, '\t');
    // A case without a text still needs its empty field, as in "Star1.txt", "crlf", "",
    // "accepted".
    if (fields.size() != 4) throw std::runtime_error("not a case: " + line);
    cases.push_back({fields[0], fields[1], unescaped(fields[2]), fields[3]});
  }
  return cases;
}

void makeCase(const FileCase& c, const fs::path& dir) {
  for (const char* file : kRunFiles) {
    // The damaged file is not written here: a directory, FIFO, link or socket can only be made
    // where nothing stands yet, and "missing" relies on its absence.
    if (c.file != file) writeFile(dir / file, cleanRunFile(file));
  }
  const fs::path path = dir / c.file;
  std::vector<std::string> lines = splitLines(cleanRunFile(c.file));
  const std::string& damage = c.damage;
  if (damage.starts_with("line ")) {
    // Lines count from 1, and at() throws when the table names one beyond the end.
    lines.at(argument(damage) - 1) = c.text;
    writeFile(path, joined(lines, "\n"));
  } else if (damage.starts_with("long ")) {
    lines.at(argument(damage) - 1) = std::string(2000, '7');
    writeFile(path, joined(lines, "\n"));
  } else if (damage.starts_with("drop ")) {
    lines.erase(lines.begin() + static_cast<long>(argument(damage)) - 1);
    writeFile(path, joined(lines, "\n"));
  } else if (damage.starts_with("cut ")) {
    // Counts bytes, not lines: with records of 61 bytes, "cut 61" keeps exactly the first, and
    // "cut 70" leaves nine bytes of the second.
    writeFile(path, cleanRunFile(c.file).substr(0, argument(damage)));
  } else if (damage == "append") {
    writeFile(path, cleanRunFile(c.file) + c.text);
  } else if (damage.starts_with("copy ")) {
    writeFile(path, cleanRunFile(damage.substr(5)));
  } else if (damage == "crlf") {
    writeFile(path, joined(lines, "\r\n"));
  } else if (damage == "empty") {
    writeFile(path, "");
  } else if (damage == "directory") {
    fs::create_directory(path);
  } else if (damage == "fifo") {
    if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make a FIFO");
  } else if (damage == "endless") {
    fs::create_symlink("/dev/zero", path);
  } else if (damage == "socket") {
    makeSocket(path);
  } else if (damage != "missing") {
    throw std::runtime_error("unknown damage: " + damage);
  }
}
