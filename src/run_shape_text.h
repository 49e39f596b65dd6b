// The run's shape in the commands' words: a text with the shape's facts
// named in braces, filled in from run_shape.h, so that the help says what
// the run does.
#pragma once

#include <string>
#include <string_view>

// text with each of these replaced by its fact:
//   {step}, {span}, {field width}  "0.025", "10", "20"
//   {star1}, {star2}, {planet}     the files' names, "Star1.txt"
//   {star records}, {planet records}
//   {star times}, {planet times}   their records' first and last times,
//                                  "0.025 to 9.975"
std::string withRunShape(std::string_view text);
