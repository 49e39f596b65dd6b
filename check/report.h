// What twostars-check prints: the report for a reader, or its figures per
// body as tab-separated values for a script.
#pragma once

#include <cstdio>
#include <string>

#include "comparison.h"

// value as printf prints it with the pattern, which takes one double.
std::string printed(const char* pattern, double value);

// The time of a level, "0.425".
std::string levelTimeText(const Comparison& comparison, int level);

// "t = 0.425" for the time of a departure, or "never".
std::string departureText(const Comparison& comparison, const Departure& departure);

// "0.025 / 2^3 = 0.003125".
std::string refinedStepText(const Comparison& comparison, const RefinementRow& row);

// The sentence that says whether the body's path in the run's files can be
// trusted, and from when not.
std::string verdict(const Comparison& comparison, int body);

// referenceDir is where the converged paths were written, as the reader
// named it.
void printReport(std::FILE* out, const Comparison& comparison, const std::string& referenceDir);

// A header line "body max_deviation first_departure final_deviation", then a
// line per body, "never" standing for a path that never departs.
void printTsv(std::FILE* out, const Comparison& comparison);
