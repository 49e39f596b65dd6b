// The bodies' colours in every picture of a run, the plot command's and the
// report page's, in the order of kTrajectoryFiles: Okabe and Ito's, which
// readers of every kind of colour vision tell apart.
#pragma once

#include <array>

inline constexpr std::array<const char*, 3> kBodyColours = {"#e69f00", "#0072b2", "#009e73"};
