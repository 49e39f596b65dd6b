// Number notation of the trajectory files: the general floating-point
// conversion at precision 6, as printf's "%.6g" writes it, with the exponent
// written in at least three digits unless two are asked for.
//
// Contract:
//  - at most 6 significant digits, correctly rounded from the exact value of
//    the double, ties to even;
//  - fixed notation when the rounded value's decimal exponent X satisfies
//    -4 <= X < 6, scientific notation otherwise; trailing zeros and a trailing
//    point removed; "inf", "-inf", "nan", "-nan";
//  - no terminating NUL is written; the length is returned.
// Numbers that fixed notation writes get their six digits exactly from
// integer arithmetic; all others from std::to_chars at precision 6.
#pragma once

#include <cstddef>

// Room for any double: "-2.22507e-308" has 13 characters.
constexpr std::size_t kMaxNumberLength = 13;

// The fewest exponent digits written, from the value of the environment
// variable PRINTF_EXPONENT_DIGITS (nullptr when it is not set): two when the
// value begins with 0, 1 or 2, otherwise three.
int exponentDigitsFor(const char* printfExponentDigits);

// Writes value to out, which has room for kMaxNumberLength characters, with
// at least exponentDigits (2 or 3) digits in an exponent; returns the length.
std::size_t formatNumber(double value, int exponentDigits, char* out);
