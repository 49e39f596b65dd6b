// Outside text as a one-line message shows it: a byte that is not printable
// ASCII as \xNN, so that no value, path or field can break the line or
// send the terminal a control sequence.
#pragma once

#include <string>
#include <string_view>

// A value from outside, an argument or a file's field: escaped, and cut
// after its first 24 bytes, followed by "...".
std::string shownValue(std::string_view value);

// A path, or a line that another program wrote: only its control bytes
// escaped, and never cut, so that a path still names its file.
std::string shownLine(std::string_view text);
