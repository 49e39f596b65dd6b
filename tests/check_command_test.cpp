// twostars-check as a user runs it on a run's files: its verdicts, the
// reference it writes, and its refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "process.h"
#include "temp_dir.h"
#include "trajectory_grammar.h"
#include "twostars.h"

namespace fs = std::filesystem;

namespace {

// The files of a run, made once by the system as the program makes them.
const fs::path& runFiles() {
  // Both statics are set up on the first call, in this order, because the run needs the directory.
  // Verle appends its records, so a second run in the same directory would double the files; the
  // static initialiser lets it happen once, and later calls only return the path.
  static const TempDir dir;
  static const bool made = [] {
    const WorkingDirectory inDir(dir.path());
    TWOSTARS system;
    system.Verle();
    return true;
  }();
  (void)made;
  return dir.path();
}

// Each test damages or extends its own copy, so the shared run stays as it was made. copy_file
// without options fails when the target exists, so the directory must not hold run files yet.
void copyRun(const fs::path& to) {
  for (const char* file : kRunFiles) fs::copy_file(runFiles() / file, to / file);
}

// The program's path goes in front of the arguments, which is why args is taken by value. The
// checker is started in dir, so a call that names no directory is about the files there.
RunResult check(const fs::path& dir, std::vector<std::string> args) {
  args.insert(args.begin(), programFromEnvironment("TWOSTARS_CHECK_EXECUTABLE"));
  return runProgram(args, dir);
}

// Directories are listed as well as the files in them, as "reference" and "reference/Planet.txt",
// so a stray file or an empty directory shows up in a comparison. The order of iteration is
// unspecified, hence the sort; it goes by bytes, which puts "Star2.txt" before "reference".
std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    names.push_back(fs::relative(entry.path(), dir).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Empty fields are kept, so a row's size shows whether a column is missing: "a\t\tb" gives three
// fields, the middle one empty.
std::vector<std::vector<std::string>> tsvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : splitLines(text)) {
    std::vector<std::string> row;
    std::size_t start = 0, end;
    while ((end = line.find('\t', start)) != std::string::npos) {
      row.push_back(line.substr(start, end - start));
      start = end + 1;
    }
    // What follows the last tab is a field too, and a line without tabs is a row of one field.
    row.push_back(line.substr(start));
    rows.push_back(row);
  }
  return rows;
}

const std::vector<std::string> kHeader = {"body", "max_deviation", "first_departure",
                                          "final_deviation"};

// The stars agree with the converged paths to a few thousandths; the
// planet leaves its converged path at its first close pass, before t = 0.5,
// and ends far from it.
TEST(CheckCommand, FindsThePlanetDepartingInTheRunsFiles) {
  const TempDir dir;
  copyRun(dir.path());
  const RunResult result = check(dir.path(), {"--tsv"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.standardError, "");
  const auto rows = tsvRows(result.standardOutput);
  // Fatal, because the rows are indexed below: row 0 is the header, rows 1 and 2 are the stars and
  // row 3 is the planet.
  ASSERT_EQ(rows.size(), 4u) << result.standardOutput;
  EXPECT_EQ(rows[0], kHeader);
  for (int star = 1; star <= 2; ++star) {
    ASSERT_EQ(rows[star].size(), 4u);
    EXPECT_EQ(rows[star][0], "Star" + std::to_string(star));
    EXPECT_LT(std::stod(rows[star][1]), 0.01);
    // The lower bound matters as much as the upper one: a checker that compared the files with
    // themselves would report zero and pass the other test.
    EXPECT_GT(std::stod(rows[star][1]), 0.001);
    EXPECT_EQ(rows[star][2], "never");
  }
  ASSERT_EQ(rows[3].size(), 4u);
  EXPECT_EQ(rows[3][0], "Planet");
  // stod throws on "never", so this line also fails when no departure of the planet was found.
  EXPECT_GT(std::stod(rows[3][2]), 0.0);
  EXPECT_LT(std::stod(rows[3][2]), 0.5);
  EXPECT_GT(std::stod(rows[3][3]), 1.0);
  // The final deviation is one of those the maximum is taken over, so the maximum may equal it but
  // not lie below it.
  EXPECT_GE(std::stod(rows[3][1]), std::stod(rows[3][3]));
}

// The same files that give exit status 1 by default give 0 here, so the status follows the
// tolerance and not merely the files.
TEST(CheckCommand, AToleranceAboveEveryDeviationFindsNoDeparture) {
  const TempDir dir;
  copyRun(dir.path());
  const RunResult result = check(dir.path(), {"--tolerance", "1000", "--tsv"});
  EXPECT_EQ(result.exitStatus, 0);
  const auto rows = tsvRows(result.standardOutput);
  ASSERT_EQ(rows.size(), 4u);
  for (int b = 1; b <= 3; ++b) EXPECT_EQ(rows[b][2], "never") << rows[b][0];
}

// The report says it all in words; its figures are the computation's.
TEST(CheckCommand, ReportsEachBodysVerdictAndTheRefinement) {
  const TempDir dir;
  copyRun(dir.path());
  const RunResult result = check(dir.path(), {});
  EXPECT_EQ(result.exitStatus, 1);
  const std::string& report = result.standardOutput;
  // The two times are neighbouring records: with a step of 0.025, record 16 is at 0.4 and record
  // 17 at 0.425, so the last trusted time and the first departure are one step apart.
  for (const char* verdict :
       {"Star1: its path in the run's files can be trusted over the whole run",
        "Star2: its path in the run's files can be trusted over the whole run",
        "Planet: its path in the run's files can be trusted up to t = 0.4, and not from "
        "t = 0.425 on"}) {
    EXPECT_NE(report.find(verdict), std::string::npos) << verdict << "\n" << report;
  }
  EXPECT_NE(report.find("0.025 / 2^0 = 0.025"), std::string::npos) << report;
  EXPECT_NE(report.find("never"), std::string::npos) << report;
  EXPECT_NE(report.find("closest approaches"), std::string::npos) << report;
}

// The reference files are trajectory files like the run's: the checker
// reads them as a run and finds them at the converged paths, to the digits
// they hold.
TEST(CheckCommand, WritesTheReferenceInTheRunsFormat) {
  const TempDir dir;
  copyRun(dir.path());
  ASSERT_EQ(check(dir.path(), {}).exitStatus, 1);
  const fs::path reference = dir.path() / "reference";
  // The exact list also shows that no temporary file is left beside the three.
  EXPECT_EQ(entries(reference), (std::vector<std::string>{"Planet.txt", "Star1.txt", "Star2.txt"}));
  for (const char* file : kRunFiles) {
    const std::string content = readFile(reference / file);
    const auto lines = splitLines(content);
    // A record is three fields of 20 columns and a line end, 61 bytes, of which 60 remain once the
    // lines are split. The planet has one record more than the stars because Verle saves it once
    // before the start step and then in each of the 399 passes.
    EXPECT_EQ(content.size(), lines.size() * 61) << file;
    EXPECT_EQ(lines.size(), std::string(file) == "Planet.txt" ? 400u : 399u) << file;
    for (const std::string& line : lines) {
      ASSERT_EQ(line.size(), 60u) << file << ": " << line;
    }
  }
  // Both files start from the same fixed initial position, before any integration, so the first
  // records agree to the last character.
  EXPECT_EQ(splitLines(readFile(reference / "Planet.txt"))[0],
            splitLines(readFile(dir.path() / "Planet.txt"))[0]);

  const TempDir again;
  // The reference now takes the place of a run in a second directory and is checked against
  // freshly computed paths. What deviation remains comes from the printed digits: with six
  // significant ones, a coordinate between 1 and 10 is off by at most 5e-6.
  for (const char* file : kRunFiles) fs::copy_file(reference / file, again.path() / file);
  const RunResult result = check(again.path(), {"--tolerance", "1e-4", "--tsv"});
  EXPECT_EQ(result.exitStatus, 0) << result.standardOutput << result.standardError;
  for (const auto& row : tsvRows(result.standardOutput)) {
    // The header is skipped because stod would throw on its column name.
    if (row[0] != "body") {
      EXPECT_LT(std::stod(row[1]), 5e-5) << row[0];
    }
  }
}

TEST(CheckCommand, ReadsCrLfLinesAndTwoDigitExponents) {
  const TempDir dir;
  copyRun(dir.path());
  ASSERT_EQ(check(dir.path(), {"--tsv"}).exitStatus, 1);
  // This second check also meets the reference written by the first, and has to succeed with it in
  // place.
  const std::string expected = check(dir.path(), {"--tsv"}).standardOutput;

  const TempDir windows;
  for (const char* file : kRunFiles) {
    std::string converted;
    for (const std::string& line : splitLines(readFile(runFiles() / file))) {
      converted += line + "\r\n";
    }
    writeFile(windows.path() / file, converted);
  }
  // A coordinate of the planet's first record, the same value in both forms.
  std::string planet = readFile(windows.path() / "Planet.txt");
  // Columns 40 to 59 are the third field of the first record, the planet's z, which the
  // constructor sets to 0. Fifteen spaces and the five characters of "0e-00" fill the 20 columns
  // exactly, so the record keeps its length.
  planet.replace(40, 20, std::string(15, ' ') + "0e-00");
  writeFile(windows.path() / "Planet.txt", planet);
  const RunResult result = check(windows.path(), {"--tsv"});
  EXPECT_EQ(result.exitStatus, 1) << result.standardError;
  EXPECT_EQ(result.standardOutput, expected);
}

// Every refusal is one line naming what is wrong, exit status 2, and
// nothing written.
TEST(CheckCommand, RefusesBadArgumentsAndWritesNothing) {
  const std::string usage =
      " (usage: twostars-check [--tolerance D] [--tsv] [--html FILE] [DIR]; see twostars-check "
      "--help)\n";
  // Each message is the middle of the expected line, between the program's name and the usage. The
  // values cover both spellings, "--tolerance D" and "--tolerance=D", numbers that parse but are
  // not positive and finite, and a number with text after it; an empty "--html=" counts as a
  // missing file.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"-t"}, "unknown option '-t'"},
      {{".", "other"}, "unexpected argument 'other'"},
      {{"--tolerance"}, "--tolerance needs a distance"},
      {{"--tolerance", "abc"}, "--tolerance: 'abc' is not a positive finite number"},
      {{"--tolerance", "0"}, "--tolerance: '0' is not a positive finite number"},
      {{"--tolerance=-1"}, "--tolerance: '-1' is not a positive finite number"},
      {{"--tolerance", "inf"}, "--tolerance: 'inf' is not a positive finite number"},
      {{"--tolerance", "nan"}, "--tolerance: 'nan' is not a positive finite number"},
      {{"--tolerance", "0.01x"}, "--tolerance: '0.01x' is not a positive finite number"},
      {{"--html"}, "--html needs a file"},
      {{"--html="}, "--html needs a file"},
  };
  for (const auto& c : cases) {
    const TempDir dir;
    copyRun(dir.path());
    const RunResult result = check(dir.path(), c.args);
    EXPECT_EQ(result.exitStatus, 2) << c.message;
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError, "twostars-check: " + c.message + usage);
    // The run files are intact in number and no "reference" has appeared, so the arguments are
    // refused before any output is made.
    EXPECT_EQ(entries(dir.path()),
              (std::vector<std::string>{"Planet.txt", "Star1.txt", "Star2.txt"}));
  }
}

// The file with the first field of a record replaced by text, right-aligned.
std::string withField(std::string file, std::size_t record, const std::string& text) {
  file.replace(61 * record, 20, std::string(20 - text.size(), ' ') + text);
  return file;
}

TEST(CheckCommand, RefusesARunFileThatIsMissingShortOrMalformed) {
  const struct {
    const char* file;
    std::string (*damage)(const std::string&);
    std::string message;
  } cases[] = {
      {"Star2.txt", nullptr, "Star2.txt: No such file or directory"},
      {"Planet.txt", [](const std::string&) { return std::string(); },
       "Planet.txt:1: the file ends after 0 of the run's 400 records"},
      {"Star1.txt", [](const std::string& s) { return s.substr(0, 61 * 398); },
       "Star1.txt:399: the file ends after 398 of the run's 399 records"},
      {"Star1.txt", [](const std::string& s) { return s + s.substr(0, 61); },
       "Star1.txt:400: more records than the run's 399"},
      {"Star1.txt", [](const std::string& s) { return s.substr(0, 61 * 6 + 40) + "\n"; },
       "Star1.txt:7: expected three numbers, found 2 fields"},
      {"Star2.txt", [](const std::string& s) { return withField(s, 2, "1.2.3"); },
       "Star2.txt:3: not a number: 1.2.3"},
      {"Star2.txt", [](const std::string& s) { return withField(s, 2, "\x1b[2J"); },
       "Star2.txt:3: not a number: \\x1b[2J"},
      {"Planet.txt", [](const std::string& s) { return s.substr(0, s.size() - 1); },
       "Planet.txt:400: the last line has no line end"},
  };
  for (const auto& c : cases) {
    const TempDir dir;
    copyRun(dir.path());
    const fs::path file = dir.path() / c.file;
    if (c.damage == nullptr) {
      fs::remove(file);
    } else {
      writeFile(file, c.damage(readFile(file)));
    }
    // Taken after the damage, so that a removed file must stay absent and no reference may be
    // added.
    const auto before = entries(dir.path());
    const RunResult result = check(dir.path(), {dir.path().string()});
    EXPECT_EQ(result.exitStatus, 2) << c.message;
    EXPECT_EQ(result.standardOutput, "");
    // Each message begins with the file's name, so joining it to the directory as if it were a
    // path gives the full line. The directory was passed as an argument, and the message repeats
    // it.
    EXPECT_EQ(result.standardError, "twostars-check: " + (dir.path() / c.message).string() + "\n");
    EXPECT_EQ(entries(dir.path()), before);
  }
}

// The page is one file, put in place whole, beside the report and the
// reference as they are without it.
TEST(CheckCommand, WritesTheReportAsAPageToo) {
  const TempDir dir;
  copyRun(dir.path());
  const RunResult plain = check(dir.path(), {});
  // The second check runs in the same directory as the first, so only the added page may set their
  // results apart.
  const RunResult withPage = check(dir.path(), {"--html", "report.html"});
  EXPECT_EQ(withPage.exitStatus, plain.exitStatus);
  EXPECT_EQ(withPage.standardOutput, plain.standardOutput);
  EXPECT_EQ(withPage.standardError, "");
  EXPECT_EQ(entries(dir.path()),
            (std::vector<std::string>{"Planet.txt", "Star1.txt", "Star2.txt", "reference",
                                      "reference/Planet.txt", "reference/Star1.txt",
                                      "reference/Star2.txt", "report.html"}));
  const std::string page = readFile(dir.path() / "report.html");
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_EQ(page.find("@@"), std::string::npos);
  EXPECT_NE(page.find("Licensed under the MIT license"), std::string::npos);
  // The data, the library and the script each close their element once.
  std::size_t closings = 0;
  // The search leaves out the ">" because an HTML parser already ends a script at "</script"
  // followed by a space or a slash. Such text inside the embedded data would cut its element
  // short, and here it would raise the count above three.
  for (std::size_t at = page.find("</script"); at != std::string::npos;
       at = page.find("</script", at + 1)) {
    ++closings;
  }
  EXPECT_EQ(closings, 3u);
}

// A page that cannot be written is trouble, and leaves the reference as it
// was. Root may write anywhere, so the failures are ones that hold for root
// too.
TEST(CheckCommand, ReportsAPageThatCannotBeWritten) {
  const struct {
    const char* page;
    const char* reason;
  } cases[] = {{"missing/report.html", "No such file or directory"},
               {"reference", "Is a directory"}};
  for (const auto& c : cases) {
    const TempDir dir;
    copyRun(dir.path());
    // The empty directory serves both cases: it is the obstacle when the page is to be called
    // "reference", and in both the recursive listing below would reveal any file written into it.
    fs::create_directory(dir.path() / "reference");
    const RunResult result = check(dir.path(), {"--html", c.page});
    EXPECT_EQ(result.exitStatus, 2) << c.page;
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError,
              "twostars-check: cannot write " + std::string(c.page) + ": " + c.reason + "\n");
    EXPECT_EQ(entries(dir.path()),
              (std::vector<std::string>{"Planet.txt", "Star1.txt", "Star2.txt", "reference"}))
        << c.page;
  }
}

// The one grammar of the files, whose table the plot command's tests run
// too: what a run writes is read, and anything else is refused in one line,
// at once, with nothing written.
TEST(CheckCommand, ReadsTheRunsFilesByTheOneGrammar) {
  for (const FileCase& c : fileCases()) {
    const TempDir dir;
    makeCase(c, dir.path());
    const RunResult result = check(dir.path(), {dir.path().string()});
    const std::string what = c.file + " " + c.damage;
    if (c.accepted()) {
      // Status 1 is the sign of acceptance here: the file was read, the check ran to its end and
      // the planet was found to depart. A refusal would give 2.
      EXPECT_EQ(result.exitStatus, 1) << what << ": " << result.standardError;
      EXPECT_EQ(result.standardError, "") << what;
      continue;
    }
    EXPECT_EQ(result.exitStatus, 2) << what;
    EXPECT_EQ(result.standardOutput, "") << what;
    // The expected text c.what follows the file's name directly, so it has to bring its own
    // punctuation.
    EXPECT_EQ(result.standardError,
              "twostars-check: " + (dir.path() / c.file).string() + c.what + "\n");
    EXPECT_FALSE(fs::exists(dir.path() / "reference")) << what;
  }
}

// Root may write anywhere, so the failures are ones that hold for root too.
TEST(CheckCommand, ReportsAReferenceThatCannotBeWritten) {
  {
    const TempDir dir;
    copyRun(dir.path());
    // A regular file holds the name, so the directory cannot be created.
    writeFile(dir.path() / "reference", "a file in the way\n");
    const RunResult result = check(dir.path(), {});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError, "twostars-check: cannot write reference: File exists\n");
  }
  {
    const TempDir dir;
    copyRun(dir.path());
    // Here the directory exists, but one of its three names is taken by a directory, which a file
    // cannot replace.
    fs::create_directories(dir.path() / "reference" / "Star2.txt");
    const RunResult result = check(dir.path(), {});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.standardError,
              "twostars-check: cannot write reference/Star2.txt: Is a directory\n");
  }
  // Writes to /dev/full fail as on a full disk. The device is not present on every system, so this
  // part is skipped without it; runProgram is called directly because check has no parameter for
  // the redirected output.
  if (fs::exists("/dev/full")) {
    const TempDir dir;
    copyRun(dir.path());
    RunSettings toFullDevice;
    toFullDevice.standardOutput = fs::path("/dev/full");
    const RunResult result =
        runProgram({programFromEnvironment("TWOSTARS_CHECK_EXECUTABLE")}, dir.path(), toFullDevice);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.standardError, "twostars-check: cannot write the report to standard output\n");
  }
}

}  // namespace
