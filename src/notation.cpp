#include "notation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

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

// "00" to "99", two digits at a time.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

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

// The six digits of a number below 10^6 as text. number * 2^32 / 10^4,
// rounded up, holds the first pair of digits in its high half and the rest
// as a fraction, from which each further pair is a hundredfold; the rounding
// adds less than 0.64 to the last pair, so no pair is ever too large.
void writeSixDigits(uint64_t number, char* text) {
  constexpr uint64_t kLow = 0xFFFFFFFF;
  uint64_t scaledNumber = number * 429497;
  for (int pair = 0; pair < 3; ++pair) {
    std::memcpy(text + 2 * pair, &kDigitPairs[2 * (scaledNumber >> 32)], 2);
    scaledNumber = (scaledNumber & kLow) * 100;
  }
}

// Fixed notation, as printf's "%.6g" writes it, for a value with the bits of
// a double whose magnitude lies between 2^power and 2^(power + 1), power from
// kSmallestPower to below kLargestPower; 0 when the rounded value needs
// scientific notation.
std::size_t formatFixed(uint64_t bits, int power, char* out) {
  const uint64_t significand = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  // floor(power * log10(2)): the decimal exponent or one less.
  int exponent = (power * 78913) >> 18;
  Scaled digits = scaled(significand, power, exponent);
  if (digits.whole >= 1000000) {
    ++exponent;
    if (exponent > 5) return 0;
    digits = scaled(significand, power, exponent);
  }
  // Six digits, rounded to nearest, ties to even.
  uint64_t six = digits.whole;
  if (digits.aboveHalf || (digits.half && (six & 1) != 0)) ++six;
  if (six == 1000000) {
    six = 100000;
    ++exponent;
  }
  if (exponent < -4 || exponent > 5) return 0;

  // The six digits, then room for copies of eight bytes at a time, which
  // the length cuts back to the written number.
  char text[16] = {};
  writeSixDigits(six, text);
  int significant = 6;  // without the trailing zeros
  while (text[significant - 1] == '0') --significant;
  char number[24];
  std::size_t length;
  if (exponent >= 0) {
    // The whole part, and a point and the fraction when there is one.
    const int whole = exponent + 1;
    std::memcpy(number, text, 8);
    number[whole] = '.';
    std::memcpy(number + whole + 1, text + whole, 8);
    length = static_cast<std::size_t>(significant > whole ? significant + 1 : whole);
  } else {
    // "0.", the zeros after the point, and the digits.
    std::memcpy(number, "0.000000", 8);
    std::memcpy(number + 1 - exponent, text, 8);
    length = static_cast<std::size_t>(1 - exponent + significant);
  }
  const std::size_t sign = bits >> 63;
  out[0] = '-';
  // Fixed notation has at most 11 characters but for the sign.
  std::memcpy(out + sign, number, kMaxNumberLength - 1);
  return sign + length;
}

// Every other number, from std::to_chars; out of line, which keeps the
// frame of the common path small.
[[gnu::noinline]] std::size_t formatGeneral(double value, int exponentDigits, char* out) {
  // std::to_chars writes the exponent in at least two digits; with those the
  // widest text is one character short of kMaxNumberLength, so it always fits
  // and the widened exponent fits too.
  const auto result =
      std::to_chars(out, out + kMaxNumberLength, value, std::chars_format::general, 6);
  char* end = result.ptr;
  char* const e = std::find(out, end, 'e');
  if (e == end) return static_cast<std::size_t>(end - out);

  char* const digits = e + 2;  // past the exponent's sign
  const auto missing = exponentDigits - (end - digits);
  if (missing > 0) {
    std::copy_backward(digits, end, end + missing);
    std::fill(digits, digits + missing, '0');
    end += missing;
  }
  return static_cast<std::size_t>(end - out);
}

}  // namespace

int exponentDigitsFor(const char* printfExponentDigits) {
  if (printfExponentDigits != nullptr) {
    const char first = printfExponentDigits[0];
    if (first == '0' || first == '1' || first == '2') return 2;
  }
  return 3;
}

std::size_t formatNumber(double value, int exponentDigits, char* out) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const int power = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  if (power >= kSmallestPower && power < kLargestPower) {
    if (const std::size_t length = formatFixed(bits, power, out)) return length;
  }
  return formatGeneral(value, exponentDigits, out);
}
