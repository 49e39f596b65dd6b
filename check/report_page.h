// The report as a page: one self-contained HTML file that holds the
// verdicts, the run's paths beside the converged ones in a 3D view to turn
// and zoom, with a time slider, the refined steps and each body's deviation
// against time. plotly.js draws it, from the page's own copy; the page asks
// for nothing outside itself.
//
// Every figure reaches the page as the text that the report or the
// trajectory files give it, inside the page's data, which its script reads
// as data and shows as text.
#pragma once

#include <string>

#include "comparison.h"

std::string reportPage(const Comparison& comparison, const Paths& run);
