// The command line of twostars-check, and what --help says of it.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "command_line.h"
#include "run_shape_text.h"

// Several facts in this text are typed by hand and must change with the code: the 12 halvings are
// kMostHalvings, the default of 0.01 is CheckOptions::tolerance, the column names are printTsv's,
// and the exit statuses are those main returns.
inline std::string checkHelp() {
  return withRunShape(
      "Set the converged paths of the twostars system beside the paths in a run's\n"
      "files, and say where they part.\n"
      "\n"
      "It reads {star1}, {star2} and {planet} from DIR (the current directory\n"
      "by default), as twostars writes them on any platform, integrates the same\n"
      "system with an adaptive, error-controlled Bulirsch-Stoer stepper, and\n"
      "writes the converged positions at the same record times, in the same\n"
      "format, to DIR/reference/{star1}, {star2} and {planet}. It then\n"
      "reports, for each body, the largest distance between the run's path and\n"
      "the converged one, the time of the first record farther apart than the\n"
      "tolerance, and the distance at the last record; the planet's closest\n"
      "approaches to the stars, with how many of the run's steps fall within each\n"
      "pass; the run's scheme with its step halved up to 12 times; and a sentence\n"
      "per body on whether its path can be trusted, and from when not.\n"
      "\n"
      "Options:\n"
      "  --tolerance D  the distance beyond which a path departs, in the program's\n"
      "                 units; a positive finite number, 0.01 by default\n"
      "  --tsv          print instead a header line, body, max_deviation,\n"
      "                 first_departure and final_deviation, and a line per body,\n"
      "                 tab-separated, with never for a path that never departs\n"
      "  --html FILE    write the report as a page to FILE too: one HTML file that\n"
      "                 opens in a browser from disk and needs no network, with the\n"
      "                 paths in 3D, a time slider, the refined steps and each\n"
      "                 body's deviation against time\n"
      "  --help         print this help and exit\n"
      "  --version      print the version and exit\n"
      "\n"
      "Exit status:\n"
      "  0  no body's path departs by more than the tolerance\n"
      "  1  a body's path departs\n"
      "  2  trouble: a bad argument, a run's file that is missing, short or\n"
      "     malformed, or a reference or page that cannot be written, each\n"
      "     reported in one line on standard error; on a bad argument or a bad\n"
      "     file nothing is written\n");
}

// checkHelp stands here as a function, not as its result, so the help text is built only when it
// is called.
inline constexpr CommandDescription kCheckCommand = {
    "twostars-check", "[--tolerance D] [--tsv] [--html FILE] [DIR]", checkHelp};

// The initial values are what a command without arguments gets; parseOptions overwrites only what
// the command line names.
struct CheckOptions {
  // Positive and finite once parsed. A distance equal to it still counts as within, since a
  // departure needs a strictly greater one.
  double tolerance = 0.01;
  // Changes only what goes to standard output; the reference files, and the page if asked for, are
  // written either way.
  bool tsv = false;
  std::string dir;                  // empty for the current directory
  // Never an empty name when set, because parseOptions refuses one.
  std::optional<std::string> html;  // the page's file, when one is asked for
};

// The result holds exactly one of the three. Callers rule out UsageError and Answer before taking
// the CheckOptions, as std::get throws on the wrong alternative.
std::variant<CheckOptions, Answer, UsageError> parseOptions(int argc, const char* const* argv);
