// The command line of twostars-plot, and what --help says of it.
#pragma once

#include <string>
#include <variant>

#include "command_line.h"
#include "run_shape_text.h"

// The names in braces go through withRunShape, so the text holds no trajectory file names of its
// own. The exit statuses repeat what main returns; a change to kFailure, or to the status of
// reportUsageError, must be made here too.
inline std::string plotHelp() {
  return withRunShape(
      "Turn the trajectory files of a twostars run into two pictures, with gnuplot\n"
      "(Debian's package gnuplot-nox).\n"
      "\n"
      "It reads {star1}, {star2} and {planet} from DIR (the current directory\n"
      "by default), as twostars-check reads them: LF or CR LF line ends, exponents\n"
      "of two or three digits, and every record a run writes. It waits while a run\n"
      "is writing there. It writes two pictures to DIR: orbits.png, the three paths\n"
      "in 3D with equal scales on all axes beside their x-y projection and a view\n"
      "zoomed on the two stars, and orbits.gif, the bodies moving along their paths\n"
      "with short trails and the simulated time in a corner. When DIR/reference/\n"
      "holds files of the same names, the converged paths that twostars-check\n"
      "writes there, they are drawn too in the colours of the run's bodies: thin\n"
      "and dashed in the PNG, as dotted trails and rings in the GIF. Records\n"
      "holding inf or nan are left out as gaps in the paths and counted in one\n"
      "warning. A missing, special or malformed file, or a number beyond 1e300 in\n"
      "size, is reported with its line number, as twostars-check reports it, and\n"
      "then no picture is written.\n"
      "\n"
      "Options:\n"
      "  --help       print this help and exit\n"
      "  --version    print the version and exit\n"
      "\n"
      "Exit status:\n"
      "  0  both pictures were written\n"
      "  1  a file was refused or gnuplot failed; no picture was written\n"
      "  2  a bad argument; no file was touched\n");
}

// Holds the help as a function, so its text is built only when printAnswer calls it. The name also
// starts each line that say prints.
inline constexpr CommandDescription kPlotCommand = {"twostars-plot", "[DIR]", plotHelp};

struct PlotOptions {
  // Stays in force when no operand is given, and means the current directory.
  std::string dir = ".";
};

// Touches no file. The caller must rule out UsageError and Answer before it takes the PlotOptions
// out of the variant.
std::variant<PlotOptions, Answer, UsageError> parsePlotOptions(int argc, const char* const* argv);
