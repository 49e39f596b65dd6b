#include "notation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>

#include "wide.h"

namespace {

using std::uint64_t;

// Magnitudes from 2^-14 up to 2^20 cover every number that fixed notation
// writes, and for them the six digits come exactly from 128-bit integers, at
// a fraction of the cost of the general conversion; a run writes nearly only
// such numbers. Anything else takes std::to_chars.
constexpr int kSmallestPower = -14;
constexpr int kLargestPower = 20;

constexpr uint64_t kPowersOfTen[] = {1,         10,         100,         1000,
                                     10000,     100000,     1000000,     10000000,
                                     100000000, 1000000000, 10000000000, 100000000000};

// "00" to "99" as text words: the first digit in the low byte.
constexpr auto kDigitPairs = [] {
  std::array<std::uint16_t, 100> pairs{};
  for (int i = 0; i < 100; ++i)
    pairs[i] = static_cast<std::uint16_t>(('0' + i / 10) | ('0' + i % 10) << 8);
  return pairs;
}();

// The bits of the first k characters of a word of text.
constexpr uint64_t firstCharacters(int k) { return (uint64_t{1} << (8 * k)) - 1; }

// The six digits of a value with the bits of a double whose magnitude lies
// between 2^power and 2^(power + 1), at decimal exponent X, X the rounded
// value's or one less: the value times 10^(5 - X), whole, and whether what
// lies below is at least a half, and more than a half. 10^(5 - X) * 2^power
// is below 10^6, so the significand times 10^(5 - X) * 2^(power + 14) fits
// 87 bits and is that value times 2^66, split at a fixed bit.
struct Scaled {
  uint64_t whole;
  bool half, aboveHalf;
};

Scaled scaled(uint64_t significand, int power, int exponent) {
  const Wide product =
      multiplyWide(significand, kPowersOfTen[5 - exponent] << (power - kSmallestPower));
  const bool half = ((product.high >> 1) & 1) != 0;
  const bool rest = (product.high & 1) != 0 || product.low != 0;
  return {product.high >> 2, half, half && rest};
}

// The six digits of a number below 10^6 as a text word. number * 2^32 /
// 10^4, rounded up, holds the first pair of digits in its high half and the
// rest as a fraction, from which each further pair is a hundredfold; the
// rounding adds less than 0.64 to the last pair, so no pair is ever too
// large.
uint64_t sixDigits(uint64_t number) {
  constexpr uint64_t kLow = 0xFFFFFFFF;
  uint64_t scaledNumber = number * 429497;
  uint64_t digits = 0;
  for (int pair = 0; pair < 3; ++pair) {
    digits |= uint64_t{kDigitPairs[scaledNumber >> 32]} << (16 * pair);
    scaledNumber = (scaledNumber & kLow) * 100;
  }
  return digits;
}

// Fixed notation, as printf's "%.6g" writes it, for a value with the bits of
// a double whose magnitude lies between 2^power and 2^(power + 1), power from
// kSmallestPower to below kLargestPower; no text, both words zero, when the
// rounded value needs scientific notation.
NumberText fixedText(uint64_t bits, int power) {
  const uint64_t significand = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  // floor(power * log10(2)): the decimal exponent or one less.
  int exponent = (power * 78913) >> 18;
  Scaled digits = scaled(significand, power, exponent);
  if (digits.whole >= 1000000) {
    ++exponent;
    if (exponent > 5) return {0, 0};
    digits = scaled(significand, power, exponent);
  }
  // Six digits, rounded to nearest, ties to even.
  uint64_t six = digits.whole;
  if (digits.aboveHalf || (digits.half && (six & 1) != 0)) ++six;
  if (six == 1000000) {
    six = 100000;
    ++exponent;
  }
  if (exponent < -4 || exponent > 5) return {0, 0};

  const uint64_t text = sixDigits(six);
  // The digits up to the last that is not 0; the first never is.
  const int significant = (std::bit_width(text ^ repeated('0', 6)) + 7) / 8;
  NumberText number;
  if (exponent >= 0) {
    // The whole part, and a point and the fraction when there is one.
    const int whole = exponent + 1;
    const int length = significant > whole ? significant + 1 : whole;
    const uint64_t pointed = (text & firstCharacters(whole)) | (uint64_t{'.'} << (8 * whole)) |
                             ((text >> (8 * whole)) << (8 * whole + 8));
    number = {pointed & firstCharacters(length), 0};
  } else {
    // "0.", the zeros after the point, and the digits, up to 11 characters.
    const int lead = 1 - exponent;
    constexpr uint64_t kZeroPoint = repeated('0', 5) ^ (uint64_t{'0' ^ '.'} << 8);  // "0.000"
    const uint64_t prefix = kZeroPoint & firstCharacters(lead);
    const uint64_t kept = text & firstCharacters(significant);
    number = {prefix | (kept << (8 * lead)), kept >> (64 - 8 * lead)};
  }
  if ((bits >> 63) != 0) {
    number = {(number.low << 8) | uint64_t{'-'}, (number.high << 8) | (number.low >> 56)};
  }
  return number;
}

// Every other number, from std::to_chars; out of line, which keeps the
// frame of the common path small.
[[gnu::noinline]] NumberText generalText(double value, int exponentDigits) {
  // std::to_chars writes the exponent in at least two digits; with those the
  // widest text is one character short of kMaxNumberLength, so it always fits
  // and the widened exponent fits too.
  char out[kMaxNumberLength];
  const auto result =
      std::to_chars(out, out + kMaxNumberLength, value, std::chars_format::general, 6);
  char* end = result.ptr;
  char* const e = std::find(out, end, 'e');
  if (e != end) {
    char* const digits = e + 2;  // past the exponent's sign
    const auto missing = exponentDigits - (end - digits);
    if (missing > 0) {
      std::copy_backward(digits, end, end + missing);
      std::fill(digits, digits + missing, '0');
      end += missing;
    }
  }
  NumberText number = {0, 0};
  for (std::size_t k = 0; k < static_cast<std::size_t>(end - out); ++k) {
    (k < 8 ? number.low : number.high) |= uint64_t{static_cast<unsigned char>(out[k])}
                                          << (8 * (k % 8));
  }
  return number;
}

}  // namespace

int exponentDigitsFor(const char* printfExponentDigits) {
  if (printfExponentDigits != nullptr) {
    const char first = printfExponentDigits[0];
    if (first == '0' || first == '1' || first == '2') return 2;
  }
  return 3;
}

int exponentDigitsFromEnvironment() {
  static const int digits = exponentDigitsFor(std::getenv("PRINTF_EXPONENT_DIGITS"));
  return digits;
}

NumberText numberText(double value, int exponentDigits) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const int power = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  if (power >= kSmallestPower && power < kLargestPower) {
    if (const NumberText number = fixedText(bits, power); number.low != 0) return number;
  }
  return generalText(value, exponentDigits);
}

std::size_t formatNumber(double value, int exponentDigits, char* out) {
  const NumberText number = numberText(value, exponentDigits);
  char text[16];
  storeText(number.low, text);
  storeText(number.high, text + 8);
  const std::size_t length = lengthOf(number);
  std::copy_n(text, length, out);
  return length;
}
