// The gnuplot program that draws the pictures, orbits.gp, which the build
// embeds in the command, so that an installed twostars-plot needs nothing
// beside it but gnuplot.
#pragma once

#include <string_view>

namespace plot_files {

extern const std::string_view kProgram;  // orbits.gp

}  // namespace plot_files
