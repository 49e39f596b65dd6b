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
// integer arithmetic and their text in two words, in registers; all others
// from std::to_chars at precision 6.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Room for any double: "-2.22507e-308" has 13 characters.
constexpr std::size_t kMaxNumberLength = 13;

// The fewest exponent digits written, from the value of the environment
// variable PRINTF_EXPONENT_DIGITS (nullptr when it is not set): two when the
// value begins with 0, 1 or 2, otherwise three.
int exponentDigitsFor(const char* printfExponentDigits);

// The same for this process's environment, read once.
int exponentDigitsFromEnvironment();

// A number's text in two words, which a caller can place without storing
// its characters and loading them again: character k is bits 8k to 8k + 7
// of low for k below 8, and bits 8(k - 8) to 8(k - 8) + 7 of high after.
// The bits beyond the text are zero and no character is, so the words alone
// tell the length.
struct NumberText {
  std::uint64_t low, high;
};
static_assert(kMaxNumberLength <= 16);

// A word of k characters c, as NumberText holds them.
constexpr std::uint64_t repeated(char c, int k) {
  std::uint64_t word = 0;
  for (int i = 0; i < k; ++i) word |= static_cast<std::uint64_t>(c) << (8 * i);
  return word;
}

inline std::size_t lengthOf(NumberText text) {
  return text.high != 0 ? 8 + (std::bit_width(text.high) + 7) / 8
                        : (std::bit_width(text.low) + 7) / 8;
}

// Stores a word of text, eight characters, lowest first.
inline void storeText(std::uint64_t word, char* out) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &word, sizeof word);
  } else {
    for (int k = 0; k < 8; ++k) out[k] = static_cast<char>(word >> (8 * k));
  }
}

// value's text, with at least exponentDigits (2 or 3) digits in an exponent.
NumberText numberText(double value, int exponentDigits);

// Writes value's text to out, which has room for kMaxNumberLength
// characters; returns the length.
std::size_t formatNumber(double value, int exponentDigits, char* out);
