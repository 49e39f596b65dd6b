/*
 * readTrajectoryFiles calls readTrajectoryFile for each of the run's files; that opens an Input,
 * takes lines from its buffer and passes them to parseRecord. There a line is split into fields,
 * each field is checked against the grammar before it is converted, and the columns are compared
 * last. refuse composes the message and throws, so the first refusal ends the reading with no
 * partial result, and the Input closes its descriptor on the way out.
 */
#include "trajectory_reader.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "run_shape.h"
#include "shown_text.h"

namespace {

[[noreturn]] void refuse(const std::filesystem::path& file, int line, const std::string& what) {
  std::string message = shownLine(file.string());
  if (line > 0) message += ":" + std::to_string(line);
  throw TrajectoryFileError(message + ": " + what);
}

// An open file, read in pieces, closed when it goes.
class Input {
 public:
  explicit Input(const std::filesystem::path& file) : file_(file) {
#ifdef _WIN32
    fd_ = ::_wopen(file.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
#else
    // Without blocking, so that a FIFO with no writer is refused, not
    // waited on.
    fd_ = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
#endif
    if (fd_ < 0) {
      // A socket cannot be opened at all.
      const int error = errno;
      // The error was saved first because isSpecial queries the file system again and may change
      // errno.
      refuse(file, 0, isSpecial(file) ? "not a regular file" : std::strerror(error));
    }
    if (!isRegular()) {
      // The destructor does not run for an object whose constructor throws, so the descriptor is
      // closed here.
      close();
      refuse(file, 0, "not a regular file");
    }
  }
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  ~Input() { close(); }

  // The next line without its "\n", at most kLongestLine + 1 characters of
  // it; false at the end of the file. ended tells whether a "\n" ended it.
  bool nextLine(std::string& line, bool& ended) {
    line.clear();
    ended = false;
    for (;;) {
      // A last piece without "\n" is still returned, with ended false; the call after it finds
      // nothing and returns false.
      if (next_ == end_ && !refill()) return !line.empty();
      const char c = buffer_[next_++];
      if (c == '\n') {
        ended = true;
        return true;
      }
      line += c;
      // Stops at 1025 characters with the rest of the line unread, so the caller must give up
      // then: another call would return the remainder as a new line.
      if (line.size() > kLongestLine) return true;
    }
  }

 private:
  static bool isSpecial(const std::filesystem::path& file) {
    std::error_code ignored;
    const std::filesystem::file_status status = std::filesystem::status(file, ignored);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
  }

  // Asks the open descriptor rather than the path, so the answer holds for the very file that is
  // read, even if the path is replaced meanwhile.
  bool isRegular() const {
#ifdef _WIN32
    struct _stat64 status;
    return ::_fstat64(fd_, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
#else
    struct stat status;
    return ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
#endif
  }

  bool refill() {
    for (;;) {
#ifdef _WIN32
      const long count = ::_read(fd_, buffer_, sizeof buffer_);
#else
      const long count = ::read(fd_, buffer_, sizeof buffer_);
#endif
      // A signal that arrives before any byte was read is not a failure; the read is repeated.
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) refuse(file_, 0, std::strerror(errno));
      next_ = 0;
      end_ = static_cast<std::size_t>(count);
      return count > 0;
    }
  }

  void close() {
    if (fd_ < 0) return;
#ifdef _WIN32
    ::_close(fd_);
#else
    ::close(fd_);
#endif
    fd_ = -1;
  }

  // A reference, so the caller's path must outlive the Input.
  const std::filesystem::path& file_;
  int fd_ = -1;
  char buffer_[4096];
  std::size_t next_ = 0, end_ = 0;
};

bool isDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// -?D+(.D+)?(e[+-]DD(D)?), or inf or nan with an optional minus.
bool isNumber(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  if (text == "inf" || text == "nan") return true;
  const std::size_t e = text.find('e');
  if (e != std::string_view::npos) {
    const std::string_view exponent = text.substr(e + 1);
    // The size counts the sign: "-05" has 3 characters and "+100" has 4.
    if (exponent.size() < 3 || exponent.size() > 4 || (exponent[0] != '+' && exponent[0] != '-') ||
        !isDigits(exponent.substr(1))) {
      return false;
    }
    text = text.substr(0, e);
  }
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos) return isDigits(text);
  // Digits are needed on both sides of the point, so "1." and ".5" are no numbers.
  return isDigits(text.substr(0, point)) && isDigits(text.substr(point + 1));
}

// The fields of a line, separated by runs of spaces.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> result;
  std::size_t start = line.find_first_not_of(' ');
  while (start != std::string_view::npos) {
    // With no further space find returns npos, and the minimum makes the line's end the field's
    // end. The views point into line and last only as long as its characters do.
    const std::size_t end = std::min(line.find(' ', start), line.size());
    result.push_back(line.substr(start, end - start));
    start = line.find_first_not_of(' ', end);
  }
  return result;
}

// Whether the line is the three fields right-aligned in their columns.
bool isAligned(std::string_view line, const std::vector<std::string_view>& parts) {
  // Three columns of 20 make 60 characters, the line end already removed.
  if (line.size() != 3 * kFieldWidth) return false;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string_view column = line.substr(i * kFieldWidth, kFieldWidth);
    if (column.substr(column.find_first_not_of(' ')) != parts[i]) return false;
  }
  return true;
}

Coordinates parseRecord(const std::filesystem::path& file, int number, std::string_view line) {
  const std::vector<std::string_view> parts = fields(line);
  if (parts.size() != 3) {
    refuse(file, number,
           "expected three numbers, found " + std::to_string(parts.size()) + " fields");
  }
  Coordinates record;
  for (int i = 0; i < 3; ++i) {
    const std::string_view part = parts[i];
    // Checked first because from_chars alone is more lenient: it would also take "1." or
    // "infinity".
    if (!isNumber(part)) refuse(file, number, "not a number: " + shownValue(part));
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), record[i]);
    // A value such as 1e999 fails in the conversion itself, while 1e305 converts and fails the
    // limit. The limit skips inf and nan, which the grammar allows.
    if (error != std::errc() || end != part.data() + part.size() ||
        (std::isfinite(record[i]) && std::abs(record[i]) > kLargestNumber)) {
      refuse(file, number, "number out of range: " + shownValue(part));
    }
  }
  // Left until last, so that a wrong count or a bad number is named as such and not as
  // misalignment; isAligned also needs exactly three parts.
  if (!isAligned(line, parts)) {
    refuse(file, number, "the numbers are not right-aligned in three columns of 20 characters");
  }
  return record;
}

}  // namespace

std::vector<Coordinates> readTrajectoryFile(const std::filesystem::path& file, int records) {
  Input input(file);
  std::vector<Coordinates> path;
  std::string line;
  bool ended;
  int number = 0;
  while (input.nextLine(line, ended)) {
    ++number;
    // Tested before parsing, so path never grows beyond records.
    if (number > records) {
      refuse(file, number, "more records than the run's " + std::to_string(records));
    }
    // Comes before the test of ended, which is also false for a line cut off at the limit.
    if (line.size() > kLongestLine) refuse(file, number, "the line is longer than a record can be");
    if (!ended) refuse(file, number, "the last line has no line end");
    std::string_view text = line;
    // On Windows the file is opened in binary mode, so "\r" arrives here on every platform and is
    // dropped in one place.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    path.push_back(parseRecord(file, number, text));
  }
  if (number < records) {
    refuse(file, number + 1,
           "the file ends after " + std::to_string(number) + " of the run's " +
               std::to_string(records) + " records");
  }
  return path;
}

std::array<std::vector<Coordinates>, 3> readTrajectoryFiles(const std::filesystem::path& dir) {
  std::array<std::vector<Coordinates>, 3> paths;
  // The stars' files must hold 399 records each and the planet's 400, as their first levels
  // differ.
  for (std::size_t b = 0; b < kTrajectoryFiles.size(); ++b) {
    paths[b] = readTrajectoryFile(dir / kTrajectoryFiles[b].name, kTrajectoryFiles[b].records());
  }
  return paths;
}
