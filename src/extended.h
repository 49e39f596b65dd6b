// The 80-bit extended format in which every right-hand side of the
// simulation is evaluated: sign, 15-bit exponent and a 64-bit significand
// with an explicit integer bit, as the x87 unit holds it. It is implemented
// on integers only, so it behaves the same with every compiler and on every
// processor.
//
// Contract:
//  - a double or an int converts to Extended exactly;
//  - +, -, *, / and sqrt are each rounded once, to nearest even at 64 bits,
//    within the format's own exponent range: gradual underflow to its
//    subnormals and overflow to infinity;
//  - an Extended converts to double by one rounding to nearest even, with
//    gradual underflow and overflow to infinity: the rounding a store into a
//    double field performs, which is why that conversion is implicit;
//  - truncated() converts to int by truncation towards zero; a NaN or a value
//    outside int's range gives INT_MIN, x86's "integer indefinite";
//  - zeros carry their sign as IEEE 754 says; an invalid operation (0/0,
//    inf - inf, 0 * inf, inf/inf, the square root of a negative number) gives
//    x86's default NaN, which has its sign bit set, and a NaN operand
//    propagates by x86's rules.
// An expression is evaluated in the format as soon as one operand of each
// operation is an Extended, so a formula starts from Extended operands.
//
// A run performs some 60,000 operations and 90,000 conversions, nearly all
// on normal numbers with normal results, so that case is inline below;
// extended.cpp handles everything else.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "wide.h"

class Extended {
 public:
  explicit Extended(double value);
  explicit Extended(int value);

  operator double() const;
  int truncated() const;

  // The encoding: bit 15 of signExponent is the sign, bits 14 to 0 the
  // biased exponent; bit 63 of the significand is the integer bit.
  static Extended fromBits(std::uint16_t signExponent, std::uint64_t significand) {
    return Extended(signExponent, significand);
  }
  std::uint16_t signExponent() const { return signExponent_; }
  std::uint64_t significand() const { return significand_; }

 private:
  Extended(std::uint16_t signExponent, std::uint64_t significand)
      : signExponent_(signExponent), significand_(significand) {}

  std::uint16_t signExponent_;
  std::uint64_t significand_;
};

Extended operator+(Extended a, Extended b);
Extended operator-(Extended a, Extended b);
Extended operator*(Extended a, Extended b);
Extended operator/(Extended a, Extended b);
Extended sqrt(Extended a);

namespace extended_detail {

using std::uint16_t;
using std::uint64_t;

constexpr int kBias = 16383;
constexpr int kMaxExponent = 0x7FFF;
constexpr uint16_t kSignBit = 0x8000;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

inline bool signOf(Extended a) { return (a.signExponent() & kSignBit) != 0; }
inline int exponentOf(Extended a) { return a.signExponent() & kMaxExponent; }

inline bool isNormal(Extended a) {
  return static_cast<unsigned>(exponentOf(a) - 1) < unsigned{kMaxExponent - 1} &&
         (a.significand() & kIntegerBit) != 0;
}

inline Extended pack(bool sign, int exponent, uint64_t significand) {
  return Extended::fromBits(static_cast<uint16_t>((sign ? kSignBit : 0) | exponent), significand);
}

// A finite nonzero value: significand * 2^(exponent - kBias - 63), with the
// integer bit of the significand set; the exponent may lie outside the
// format's range, for a subnormal operand or an intermediate result.
struct Unpacked {
  bool sign;
  int exponent;
  uint64_t significand;
};

inline Unpacked unpackNormal(Extended a) { return {signOf(a), exponentOf(a), a.significand()}; }

// chosen ? a : b, computed without a branch: the operands' order is as hard
// to predict as a coin toss.
inline uint64_t select(bool chosen, uint64_t a, uint64_t b) {
  return b ^ ((a ^ b) & (uint64_t{0} - static_cast<uint64_t>(chosen)));
}
inline int select(bool chosen, int a, int b) {
  return static_cast<int>(select(chosen, static_cast<uint64_t>(a), static_cast<uint64_t>(b)));
}

// 2^64 * (255 - i) / (257 + i), rounded down: the reciprocal of a divisor
// whose top nine bits are 256 + i, less 2^64, to 16 bits and from below.
inline constexpr auto kReciprocalSeeds = [] {
  std::array<uint16_t, 256> seeds{};
  for (unsigned i = 0; i < 256; ++i)
    seeds[i] = static_cast<uint16_t>(65536 * (255 - i) / (257 + i));
  return seeds;
}();

// floor((2^128 - 1) / divisor) - 2^64 for a divisor with its top bit set,
// found without a division: a seed of 8 good bits, three steps of Newton's
// iteration from below, each doubling the good bits, and a final settling.
inline uint64_t reciprocal(uint64_t divisor) {
  uint64_t v = uint64_t{kReciprocalSeeds[(divisor >> 55) - 256]} << 48;
  // residual = 2^128 - (2^64 + v) * divisor, never negative from below.
  const auto residual = [divisor](uint64_t v) {
    return subtractWide({uint64_t{0} - divisor, 0}, multiplyWide(v, divisor));
  };
  for (int step = 0; step < 3; ++step) {
    const uint64_t e = residual(v).high;
    v += e + multiplyWide(v, e).high;
  }
  // The estimate is now at most a few units low, mostly one or none: two
  // settling steps without branches, then any rare further ones.
  Wide rest = subtractWide(residual(v), {0, 1});
  for (int step = 0; step < 2; ++step) {
    const uint64_t more = rest.high != 0 || rest.low >= divisor;
    v += more;
    rest = subtractWide(rest, {0, divisor & (uint64_t{0} - more)});
  }
  while (rest.high != 0 || rest.low >= divisor) {
    ++v;
    rest = subtractWide(rest, {0, divisor});
  }
  return v;
}

// high:low divided by divisor, which has its top bit set and exceeds high, so
// that the quotient fits 64 bits: Moller and Granlund's division by a
// reciprocal, which needs one correction at most. Formulas divide by the
// same value several times in a row, so the last reciprocal is kept.
inline uint64_t divideWide(uint64_t high, uint64_t low, uint64_t divisor, uint64_t& remainder) {
  thread_local uint64_t lastDivisor = uint64_t{1} << 63;
  thread_local uint64_t lastReciprocal = ~uint64_t{0};
  if (divisor != lastDivisor) {
    lastDivisor = divisor;
    lastReciprocal = reciprocal(divisor);
  }
  const Wide estimate = addWide(multiplyWide(lastReciprocal, high), {high, low});
  uint64_t quotient = estimate.high + 1;
  uint64_t rest = low - quotient * divisor;
  const uint64_t over = rest > estimate.low;
  quotient -= over;
  rest += divisor & (uint64_t{0} - over);
  if (rest >= divisor) {
    ++quotient;
    rest -= divisor;
  }
  remainder = rest;
  return quotient;
}

// Whether the bits below a significand, held in extra with the first of them
// at its top and any further nonzero bits gathered below it, round the
// significand up to nearest even.
inline bool roundsUp(uint64_t significand, uint64_t extra) {
  return ((extra >> 63) & (static_cast<uint64_t>((extra << 1) != 0) | (significand & 1))) != 0;
}

// The bits of a double, but for the sign, from its exponent field and a
// 64-bit significand whose top 53 bits it keeps, rounded to nearest even with
// the bits below them and sticky, whether any bit beyond those was set. A
// carry out of the kept bits moves into the exponent field by itself, up to
// infinity.
inline uint64_t roundToDouble(uint64_t exponentField, uint64_t significand, bool sticky) {
  const uint64_t kept = significand >> 11;
  return (exponentField << 52) + kept + roundsUp(kept, (significand << 53) | sticky);
}

// Rounding in every case, including a carry out of the significand, results
// below the format's normal range and overflow above it.
[[gnu::cold]] Extended roundAndPackGeneral(bool sign, int exponent, uint64_t significand,
                                           uint64_t extra);

// Rounds the exact value significand:extra * 2^(exponent - kBias - 63), with
// the significand's integer bit set, once to the format.
inline Extended roundAndPack(bool sign, int exponent, uint64_t significand, uint64_t extra) {
  const uint64_t up = roundsUp(significand, extra);
  if (static_cast<unsigned>(exponent - 1) >= unsigned{kMaxExponent - 1} ||
      (significand == ~uint64_t{0} && up != 0)) {
    return roundAndPackGeneral(sign, exponent, significand, extra);
  }
  return pack(sign, exponent, significand + up);
}

// Shifts a significand right by count bits into significand:extra; bits
// shifted beyond extra are gathered in its lowest bit.
inline void align(uint64_t& significand, uint64_t& extra, int count) {
  if (count < 64) {
    // Without a branch on the count, whose value neighbouring operands make
    // hard to predict.
    const uint64_t shifted = uint64_t{0} - static_cast<uint64_t>(count != 0);
    extra = (significand << ((64 - count) & 63)) & shifted;
    significand >>= count;
  } else if (count == 64) {
    extra = significand;
    significand = 0;
  } else {
    extra = count < 128 ? (significand >> (count - 64)) | ((significand << (128 - count)) != 0) : 1;
    significand = 0;
  }
}

inline Extended addMagnitudes(Unpacked a, Unpacked b) {
  const bool swap = a.exponent < b.exponent;
  const int exponent = select(swap, b.exponent, a.exponent);
  const uint64_t larger = select(swap, b.significand, a.significand);
  uint64_t smaller = select(swap, a.significand, b.significand), extra;
  align(smaller, extra, exponent - select(swap, a.exponent, b.exponent));
  const uint64_t sum = larger + smaller;
  // A carry out of the sum shifts it right by one, into extra.
  const uint64_t carry = sum < smaller;
  const uint64_t extraShifted = (sum << 63) | (extra >> 1) | (extra & 1);
  return roundAndPack(a.sign, exponent + static_cast<int>(carry),
                      select(carry != 0, (sum >> 1) | kIntegerBit, sum),
                      select(carry != 0, extraShifted, extra));
}

// a - b for the magnitudes of opposite-signed operands; an exact cancellation
// is +0, as rounding to nearest makes it.
inline Extended subtractMagnitudes(Unpacked a, Unpacked b) {
  if (a.exponent == b.exponent && a.significand == b.significand) return pack(false, 0, 0);
  const bool swap =
      a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand);
  const bool sign = swap ? b.sign : a.sign;
  const int exponent = select(swap, b.exponent, a.exponent);
  const uint64_t larger = select(swap, b.significand, a.significand);
  uint64_t smaller = select(swap, a.significand, b.significand), extra;
  align(smaller, extra, exponent - select(swap, a.exponent, b.exponent));
  uint64_t high = larger - smaller - (extra != 0);
  uint64_t low = uint64_t{0} - extra;
  // Cancellation leaves leading zeros; with a shift of two or more no bit
  // was gathered, and above it at most one bit is lost to normalisation.
  if (high == 0) {
    const int shift = 64 + std::countl_zero(low);
    return roundAndPack(sign, exponent - shift, low << (shift - 64), 0);
  }
  const int shift = std::countl_zero(high);
  high = (high << shift) | ((low >> 1) >> (63 - shift));
  low <<= shift;
  return roundAndPack(sign, exponent - shift, high, low);
}

inline Extended addFinite(Unpacked a, Unpacked b) {
  return a.sign == b.sign ? addMagnitudes(a, b) : subtractMagnitudes(a, b);
}

inline Extended multiplyFinite(Unpacked a, Unpacked b) {
  const Wide product = multiplyWide(a.significand, b.significand);
  const int shift = static_cast<int>(~product.high >> 63);
  const uint64_t high =
      (product.high << shift) | ((product.low >> 63) & static_cast<uint64_t>(shift));
  return roundAndPack(a.sign != b.sign, a.exponent + b.exponent - kBias + 1 - shift, high,
                      product.low << shift);
}

inline Extended divideFinite(Unpacked a, Unpacked b) {
  // The quotient of the significands, scaled to carry its integer bit at
  // bit 63, and the remainder that decides the rounding.
  const bool atLeastOne = a.significand >= b.significand;
  const int shift = atLeastOne ? 1 : 0;
  uint64_t remainder;
  const uint64_t quotient = divideWide(
      a.significand >> shift, (a.significand << 63) & (uint64_t{0} - static_cast<uint64_t>(shift)),
      b.significand, remainder);
  // The first bit below the quotient is set when twice the remainder reaches
  // the divisor; whatever is left after that makes the rest nonzero.
  const uint64_t toHalf = b.significand - remainder;
  const uint64_t half = remainder >= toHalf;
  const uint64_t rest = remainder != (toHalf & (uint64_t{0} - half));
  return roundAndPack(a.sign != b.sign, a.exponent - b.exponent + kBias - 1 + shift, quotient,
                      (half << 63) | rest);
}

// The operations on operands other than two normal numbers.
[[gnu::cold]] Extended addSpecial(Extended a, Extended b);
[[gnu::cold]] Extended subtractSpecial(Extended a, Extended b);
[[gnu::cold]] Extended multiplySpecial(Extended a, Extended b);
[[gnu::cold]] Extended divideSpecial(Extended a, Extended b);
[[gnu::cold]] Extended fromUnusualDouble(uint64_t bits);
[[gnu::cold]] double toDoubleSpecial(Extended a);

}  // namespace extended_detail

inline Extended::Extended(double value) : Extended(0, 0) {
  using namespace extended_detail;
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const unsigned exponent = static_cast<unsigned>(bits >> 52) & 0x7FF;
  *this =
      exponent - 1 < 0x7FE
          ? fromBits(static_cast<uint16_t>(((bits >> 48) & kSignBit) | (exponent - 1023 + kBias)),
                     kIntegerBit | (bits << 11))
          : fromUnusualDouble(bits);
}

inline Extended::operator double() const {
  using namespace extended_detail;
  const int exponent = exponentOf(*this) - kBias + 1023;
  if (!isNormal(*this) || static_cast<unsigned>(exponent - 1) >= 0x7FEu) {
    return toDoubleSpecial(*this);
  }
  return std::bit_cast<double>(
      (static_cast<uint64_t>(signOf(*this)) << 63) |
      roundToDouble(static_cast<uint64_t>(exponent - 1), significand_, false));
}

inline Extended operator+(Extended a, Extended b) {
  using namespace extended_detail;
  if (isNormal(a) && isNormal(b)) return addFinite(unpackNormal(a), unpackNormal(b));
  return addSpecial(a, b);
}

inline Extended operator-(Extended a, Extended b) {
  using namespace extended_detail;
  if (isNormal(a) && isNormal(b)) {
    Unpacked negated = unpackNormal(b);
    negated.sign = !negated.sign;
    return addFinite(unpackNormal(a), negated);
  }
  return subtractSpecial(a, b);
}

inline Extended operator*(Extended a, Extended b) {
  using namespace extended_detail;
  if (isNormal(a) && isNormal(b)) return multiplyFinite(unpackNormal(a), unpackNormal(b));
  return multiplySpecial(a, b);
}

inline Extended operator/(Extended a, Extended b) {
  using namespace extended_detail;
  if (isNormal(a) && isNormal(b)) return divideFinite(unpackNormal(a), unpackNormal(b));
  return divideSpecial(a, b);
}

inline Extended operator+(Extended a, double b) { return a + Extended(b); }
inline Extended operator-(Extended a, double b) { return a - Extended(b); }
inline Extended operator*(Extended a, double b) { return a * Extended(b); }
inline Extended operator/(Extended a, double b) { return a / Extended(b); }
inline Extended operator+(double a, Extended b) { return Extended(a) + b; }
inline Extended operator-(double a, Extended b) { return Extended(a) - b; }
inline Extended operator*(double a, Extended b) { return Extended(a) * b; }
inline Extended operator/(double a, Extended b) { return Extended(a) / b; }
