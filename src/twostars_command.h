// The twostars command: what --help says of it. Run without arguments it is
// the simulation; it takes no other arguments.
#pragma once

#include "command_line.h"
#include "run_shape_text.h"

// The text is assembled at each call. The names in braces, such as {step} and {star records}, are
// left for withRunShape to fill, so a change in the run's figures needs no edit here. What is
// written out in plain words, such as the six significant digits and the exit statuses, has to be
// kept in step with the program by hand.
inline std::string twostarsHelp() {
  return withRunShape(
      "Simulate a planet moving in the field of a pair of stars: two stars and one\n"
      "planet under Newtonian gravity, integrated with the position Verlet scheme\n"
      "(step {step}, over {span} time units) from fixed initial conditions, every\n"
      "expression evaluated in the 80-bit extended format.\n"
      "\n"
      "Run without arguments, it empties and then writes three trajectory files in\n"
      "the current directory: {star1} and {star2}, {star records} records each, at the\n"
      "times {star times}, and {planet}, {planet records} records, at the times {planet times}.\n"
      "A record is a line with the x, y and z coordinates, each right-aligned in {field width}\n"
      "columns, with six significant digits. It prints nothing.\n"
      "\n"
      "Options:\n"
      "  --help       print this help and exit\n"
      "  --version    print the version and exit\n"
      "\n"
      "Environment:\n"
      "  PRINTF_EXPONENT_DIGITS  when it begins with 0, 1 or 2, exponents in the\n"
      "                          files have at least two digits instead of three\n"
      "\n"
      "Exit status:\n"
      "  0  the three files were written in full\n"
      "  1  a file could not be written, which is reported on standard error;\n"
      "     the others were written in full\n"
      "  2  a bad argument; no file was touched\n");
}

// The third member is the function twostarsHelp itself, not its result: the entry can then be a
// constant, and the help text is put together only when that function is called.
inline constexpr CommandDescription kTwostarsCommand = {"twostars", "[--help] [--version]",
                                                        twostarsHelp};
