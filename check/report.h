// What twostars-check prints: the report for a reader, or its figures per
// body as tab-separated values for a script.
#pragma once

#include <cstdio>
#include <string>

#include "comparison.h"

// referenceDir is where the converged paths were written, as the reader
// named it.
void printReport(std::FILE* out, const Comparison& comparison, const std::string& referenceDir);

// A header line "body max_deviation first_departure final_deviation", then a
// line per body, "never" standing for a path that never departs.
void printTsv(std::FILE* out, const Comparison& comparison);
