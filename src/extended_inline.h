// The extended format's common case, inline: operands that are normal
// numbers, or a normal number and a normal double, and a result in the
// normal range. A run performs some 50,000 operations, most of them with a
// double operand, and 30,000 conversions, nearly all of that kind, so these
// are inlined into the formulas; every other case, and the division, which
// the formulas call, is in extended.cpp. Included at the end of extended.h.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "wide.h"

namespace extended_detail {

using std::uint16_t;
using std::uint64_t;

constexpr int kBias = 16383;
constexpr int kMaxExponent = 0x7FFF;
constexpr int kMaxDoubleExponent = 0x7FF;
constexpr uint16_t kSignBit = 0x8000;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

// Whether a biased exponent lies in its format's normal range, 1 to
// maxExponent - 1, where the significand stands as it is: the one test of
// both formats' operands and of a result.
[[gnu::always_inline]] constexpr bool isNormalExponent(int exponent,
                                                       int maxExponent = kMaxExponent) {
  return static_cast<unsigned>(exponent - 1) < static_cast<unsigned>(maxExponent - 1);
}

// The arithmetic's own results, none of which is an unsupported encoding,
// and values rebuilt from the fields as held.
inline Extended pack(bool sign, int exponent, uint64_t significand) {
  return Extended(sign, exponent, significand);
}

// A normal number's fields are its own; an unsupported encoding's exponent
// carries its mark. The finite arithmetic takes the fields of any finite
// nonzero value as significand * 2^(exponent - kBias - 63), with the integer
// bit of the significand set; the exponent may lie outside the format's
// range, for a subnormal operand or an intermediate result.
inline Fields fieldsOf(Extended a) { return {a.sign_, a.exponent_, a.significand_}; }

// A normal double, whose bits are unpacked as they are into a normal number
// of the format: its sign, its exponent and its 53 significant bits with
// the integer bit. The conversion and every operation with a double take it
// so.
[[gnu::always_inline]] inline bool isNormalDouble(uint64_t bits) {
  return isNormalExponent(static_cast<int>((bits >> 52) & 0x7FF), kMaxDoubleExponent);
}

[[gnu::always_inline]] inline Fields unpackDouble(uint64_t bits, bool negate = false) {
  return {((bits >> 63) != 0) != negate, static_cast<int>((bits >> 52) & 0x7FF) - 1023 + kBias,
          kIntegerBit | (bits << 11)};
}

// Both normal: the operations' common case. Two tests and branches, which
// the run's operands make predictable, take fewer instructions than the
// tests combined as numbers.
inline bool bothNormal(Extended a, Extended b) { return a.isNormal() && b.isNormal(); }

// Whether the bits below a significand, held in extra with the first of them
// at its top and any further nonzero bits gathered below it, round the
// significand up to nearest even: when they are more than a half, or a half
// and the significand is odd.
inline bool roundsUp(uint64_t significand, uint64_t extra) {
  return extra > kIntegerBit - (significand & 1);
}

// The bits of a double, but for the sign, from its exponent field and a
// 64-bit significand whose top 53 bits it keeps, rounded to nearest even with
// the bits below them and sticky, whether any bit beyond those was set. A
// carry out of the kept bits moves into the exponent field by itself, up to
// infinity.
inline uint64_t roundToDouble(uint64_t exponentField, uint64_t significand, bool sticky) {
  const uint64_t kept = significand >> 11;
  // The 11 bits below, with sticky gathered into the lowest, are more than a
  // half, or a half beside an odd kept part, just when they reach 0x800 with
  // 0x3FF and the kept part's lowest bit added.
  const uint64_t below = (significand & 0x7FF) | static_cast<uint64_t>(sticky);
  return (exponentField << 52) + kept + ((below + (kept & 1) + 0x3FF) >> 11);
}

// Rounding in every case, including a carry out of the significand, results
// below the format's normal range and overflow above it.
[[gnu::cold]] Extended roundAndPackGeneral(bool sign, int exponent, uint64_t significand,
                                           uint64_t extra);

// Rounds the exact value significand:extra * 2^(exponent - kBias - 63), with
// the significand's integer bit set, once to the format.
[[gnu::always_inline]] inline Extended roundAndPack(bool sign, int exponent, uint64_t significand,
                                                    uint64_t extra) {
  // Only a significand of all ones can carry out when it is rounded up.
  if (!isNormalExponent(exponent) || significand == ~uint64_t{0}) {
    return roundAndPackGeneral(sign, exponent, significand, extra);
  }
  return pack(sign, exponent, significand + roundsUp(significand, extra));
}

// The extra word of a significand shifted right by count bits, 64 or more,
// which leaves nothing above it: operands that far apart are rare, and out
// of line the common shift's code is smaller at each sum.
[[gnu::cold]] uint64_t shiftedFar(uint64_t significand, int count);

// Shifts a significand right by count bits into significand:extra; bits
// shifted beyond extra are gathered in its lowest bit.
inline void align(uint64_t& significand, uint64_t& extra, int count) {
  if (count < 64) {
    // The bits shifted out, in two shifts so that a count of zero leaves
    // none, without a branch on the count, whose value neighbouring operands
    // make hard to predict.
    extra = (significand << (63 - count)) << 1;
    significand >>= count;
  } else {
    extra = shiftedFar(significand, count);
    significand = 0;
  }
}

// The rounded difference low * 2^(exponent - kBias - 127), when the
// significands' difference cancelled its whole high word; +0 when low is
// zero too. Out of line, as shiftedFar is.
[[gnu::cold]] Extended cancelled(bool sign, int exponent, uint64_t low);

// a + b for finite nonzero operands. The larger magnitude gives the result
// its sign, and the smaller is shifted to line up with it.
[[gnu::always_inline]] inline Extended addFinite(Fields a, Fields b) {
  // Magnitudes compare as exponent and significand together: a borrow out
  // of the significands' difference carries into the exponents'.
  const bool swap = a.exponent - b.exponent - static_cast<int>(a.significand < b.significand) < 0;
  const bool sign = swap ? b.sign : a.sign;
  const int exponent = swap ? b.exponent : a.exponent;
  const uint64_t larger = swap ? b.significand : a.significand;
  uint64_t smaller = swap ? a.significand : b.significand, extra;
  align(smaller, extra, exponent - (swap ? a.exponent : b.exponent));
  if (a.sign == b.sign) {
    const uint64_t sum = larger + smaller;
    // A carry out of the sum shifts it right by one, into extra.
    const bool carry = sum < smaller;
    return roundAndPack(sign, exponent + carry, carry ? (sum >> 1) | kIntegerBit : sum,
                        carry ? (sum << 63) | (extra >> 1) | (extra & 1) : extra);
  }
  uint64_t high = larger - smaller - (extra != 0);
  uint64_t low = uint64_t{0} - extra;
  if ((high & kIntegerBit) != 0) return roundAndPack(sign, exponent, high, low);
  // Cancellation leaves leading zeros; with a shift of two or more no bit
  // was gathered, and above it at most one bit is lost to normalisation. An
  // exact cancellation is +0, as rounding to nearest makes it.
  if (high == 0) return cancelled(sign, exponent, low);
  const int shift = std::countl_zero(high);
  return roundAndPack(sign, exponent - shift, (high << shift) | (low >> (64 - shift)),
                      low << shift);
}

[[gnu::always_inline]] inline Extended multiplyFinite(Fields a, Fields b) {
  const Wide product = multiplyWide(a.significand, b.significand);
  const int shift = static_cast<int>(~product.high >> 63);
  const uint64_t high =
      (product.high << shift) | ((product.low >> 63) & static_cast<uint64_t>(shift));
  return roundAndPack(a.sign != b.sign, a.exponent + b.exponent - kBias + 1 - shift, high,
                      product.low << shift);
}

// a / b for finite nonzero operands. Out of line: a step of the run divides
// 27 times, and one copy of this code, called, leaves some 7 KB less code to
// run through at each step than a copy at each division, for a call's few
// instructions.
[[gnu::noinline]] Extended divideFinite(Fields a, Fields b);

// high:low / divisor for the division, with the quotient's 64 bits below
// the unit, short of the exact quotient by under 2^-26 units (extended.cpp).
Wide estimateQuotient(uint64_t high, uint64_t low, uint64_t divisor);

// A chord of a curve over one interval of a table: its value at the left
// end, from which it falls linearly by fall over the interval.
struct Chord {
  uint32_t value, fall;
};

// Chords of the reciprocal square root of a value in [1/4, 1), one for
// each top ten bits i of the value, at the scale 2^30, below the curve
// everywhere (extended.cpp).
extern const std::array<Chord, 768> kReciprocalSquareRootChords;

// The square root of high:low, high at least 2^62, as root + correction /
// 2^23, short of the exact root by less than 2^-7. In fixed point, with
// x = high:low / 2^128:
//  - y, 1 / sqrt(x) to 17 bits, from its chord;
//  - s = x y and h = y / 2, and one coupled step of Newton's iteration,
//    r = 1/2 - s h, s + s r, h + h r, gives sqrt(x) and 1 / (2 sqrt(x)) to
//    34 bits, in two products after each other rather than three;
//  - one more step, s + (x - s^2) h, gives the root, with the step's 23
//    bits below the unit.
// Every estimate lies below its mark, as each step from below stays below
// and every product is rounded down, so no difference on the way is ever
// negative. y falls short by at most some 3.1 * 2^-20 of its mark, the
// chords' lowering and their own rounding; so s and h fall short by a part
// a, b of at most 1.5 (3.1 * 2^-20)^2, and the last step by a^2 / 2 + a b
// of the root, 2^-7.7 units at most, to which the products' rounding adds
// under 2^-22. (The largest shortfall over millions of operands drawn at
// and between the chords' ends is 0.0042 units, 2^-7.9.)
struct SquareRoot {
  uint64_t root, correction;
};

[[gnu::always_inline]] inline SquareRoot squareRoot(uint64_t high, uint64_t low) {
  const Chord& chord = kReciprocalSquareRootChords[(high >> 54) - 256];
  const uint64_t y = (uint64_t{chord.value} << 32) - uint64_t{chord.fall} * ((high << 10) >> 32);
  const uint64_t s = multiplyHigh(high, y) << 1;  // s * 2^63, and h * 2^63 is y
  const uint64_t r = (uint64_t{1} << 62) - (multiplyHigh(s, y) << 1);
  const uint64_t s1 = s + (multiplyHigh(s, r) << 1);
  const uint64_t h1 = y + (multiplyHigh(y, r) << 1);
  const uint64_t root = s1 << 1;
  // (x - s^2) h from the top bits of the difference, which is below 2^95.
  const Wide difference = subtractWide({high, low}, multiplyWide(root, root));
  return {root, multiplyHigh(h1, (difference.high << 24) | (difference.low >> 40))};
}

// The square root of high:low rounded to nearest, from its integer part;
// 0 for 2^64.
[[gnu::cold]] uint64_t roundRootExactly(uint64_t high, uint64_t low, uint64_t root);

[[gnu::always_inline]] inline Extended squareRootFinite(Fields u) {
  // With an even power of two the root's significand is that of
  // significand * 2^63, with an odd one that of significand * 2^64.
  const int power = u.exponent - kBias;
  // Without a branch on the parity, which neighbouring operands make hard
  // to predict; the bias is odd, so an even power has an odd exponent.
  static_assert(kBias % 2 == 1);
  const uint64_t even = static_cast<uint64_t>(u.exponent) & 1;
  const uint64_t high = u.significand >> even;
  const uint64_t low = (u.significand & even) << 63;

  // The estimate T rounds as the exact root does, which is never a tie and
  // lies less than 2^-7 above T, unless T + 1/2 lies within 2^-6 below a
  // whole number. Then T's fraction is within 2^-6 below a half, so T and
  // the exact root have the same integer part, and its remainder tells.
  // The estimate's bits below the unit are as good as random, so that
  // takes 1 root in 64.
  constexpr uint64_t kHalf = uint64_t{1} << 22, kFraction = (kHalf << 1) - 1;
  constexpr uint64_t kNearWhole = kFraction + 1 - (uint64_t{1} << 17);
  const SquareRoot estimate = squareRoot(high, low);
  const uint64_t halfUp = estimate.correction + kHalf;
  const uint64_t rounded =
      (halfUp & kFraction) >= kNearWhole
          ? roundRootExactly(high, low, estimate.root + (estimate.correction >> 23))
          : estimate.root + (halfUp >> 23);
  const int exponent = (power >> 1) + kBias;
  return rounded != 0 ? pack(false, exponent, rounded) : pack(false, exponent + 1, kIntegerBit);
}

// The operations on operands other than two normal numbers. They take each
// operand's fields as held, which the common path keeps in registers, and
// not an Extended, which it would first have to pack into words or store.
[[gnu::cold]] Extended addSpecial(bool signA, int exponentA, uint64_t significandA, bool signB,
                                  int exponentB, uint64_t significandB);
[[gnu::cold]] Extended subtractSpecial(bool signA, int exponentA, uint64_t significandA, bool signB,
                                       int exponentB, uint64_t significandB);
[[gnu::cold]] Extended multiplySpecial(bool signA, int exponentA, uint64_t significandA, bool signB,
                                       int exponentB, uint64_t significandB);
[[gnu::cold]] Extended divideSpecial(bool signA, int exponentA, uint64_t significandA, bool signB,
                                     int exponentB, uint64_t significandB);
[[gnu::cold]] Extended squareRootSpecial(bool signA, int exponentA, uint64_t significandA);
[[gnu::cold]] Extended fromUnusualDouble(uint64_t bits);
[[gnu::cold]] double toDoubleSpecial(bool signA, int exponentA, uint64_t significandA);

// Calls a special case with the fields of each operand.
template <typename Special>
[[gnu::always_inline]] inline auto withFields(Special special, Extended a) {
  const Fields x = fieldsOf(a);
  return special(x.sign, x.exponent, x.significand);
}
template <typename Special>
[[gnu::always_inline]] inline Extended withFields(Special special, Extended a, Extended b) {
  const Fields x = fieldsOf(a), y = fieldsOf(b);
  return special(x.sign, x.exponent, x.significand, y.sign, y.exponent, y.significand);
}

}  // namespace extended_detail

inline Extended Extended::fromBits(std::uint16_t signExponent, std::uint64_t significand) {
  const int exponent = signExponent & 0x7FFF;
  const bool unsupported = exponent != 0 && (significand >> 63) == 0;
  return Extended((signExponent >> 15) != 0, unsupported ? exponent | kUnsupported : exponent,
                  significand);
}

inline bool Extended::isNormal() const { return extended_detail::isNormalExponent(exponent_); }

[[gnu::always_inline]] inline Extended::Extended(double value) : Extended(false, 0, 0) {
  using namespace extended_detail;
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  if (!isNormalDouble(bits)) {
    *this = fromUnusualDouble(bits);
    return;
  }
  const Fields u = unpackDouble(bits);
  *this = Extended(u.sign, u.exponent, u.significand);
}

inline Extended::operator double() const {
  using namespace extended_detail;
  // A normal double has a normal number of the format, whose exponents
  // reach beyond a double's on both sides; an unsupported encoding's
  // exponent lies beyond them all.
  const int doubleExponent = exponent_ - kBias + 1023;
  if (!isNormalExponent(doubleExponent, kMaxDoubleExponent)) {
    return withFields(toDoubleSpecial, *this);
  }
  return std::bit_cast<double>(
      (static_cast<uint64_t>(sign_) << 63) |
      roundToDouble(static_cast<uint64_t>(doubleExponent - 1), significand_, false));
}

[[gnu::always_inline]] inline Extended operator+(Extended a, Extended b) {
  using namespace extended_detail;
  if (bothNormal(a, b)) return addFinite(fieldsOf(a), fieldsOf(b));
  return withFields(addSpecial, a, b);
}

[[gnu::always_inline]] inline Extended operator-(Extended a, Extended b) {
  using namespace extended_detail;
  if (bothNormal(a, b)) {
    Fields negated = fieldsOf(b);
    negated.sign = !negated.sign;
    return addFinite(fieldsOf(a), negated);
  }
  return withFields(subtractSpecial, a, b);
}

[[gnu::always_inline]] inline Extended operator*(Extended a, Extended b) {
  using namespace extended_detail;
  if (bothNormal(a, b)) return multiplyFinite(fieldsOf(a), fieldsOf(b));
  return withFields(multiplySpecial, a, b);
}

[[gnu::always_inline]] inline Extended operator/(Extended a, Extended b) {
  using namespace extended_detail;
  if (bothNormal(a, b)) return divideFinite(fieldsOf(a), fieldsOf(b));
  return withFields(divideSpecial, a, b);
}

[[gnu::always_inline]] inline Extended sqrt(Extended a) {
  using namespace extended_detail;
  if (a.isNormal() && !a.sign()) return squareRootFinite(fieldsOf(a));
  return withFields(squareRootSpecial, a);
}

[[gnu::always_inline]] inline Extended operator+(Extended a, double b) {
  using namespace extended_detail;
  const uint64_t bits = std::bit_cast<uint64_t>(b);
  if (a.isNormal() && isNormalDouble(bits)) return addFinite(fieldsOf(a), unpackDouble(bits));
  return withFields(addSpecial, a, Extended(b));
}
[[gnu::always_inline]] inline Extended operator-(Extended a, double b) {
  using namespace extended_detail;
  const uint64_t bits = std::bit_cast<uint64_t>(b);
  if (a.isNormal() && isNormalDouble(bits)) {
    return addFinite(fieldsOf(a), unpackDouble(bits, true));
  }
  return withFields(subtractSpecial, a, Extended(b));
}
[[gnu::always_inline]] inline Extended operator*(Extended a, double b) {
  using namespace extended_detail;
  const uint64_t bits = std::bit_cast<uint64_t>(b);
  if (a.isNormal() && isNormalDouble(bits)) return multiplyFinite(fieldsOf(a), unpackDouble(bits));
  return withFields(multiplySpecial, a, Extended(b));
}
[[gnu::always_inline]] inline Extended operator/(Extended a, double b) {
  using namespace extended_detail;
  const uint64_t bits = std::bit_cast<uint64_t>(b);
  if (a.isNormal() && isNormalDouble(bits)) return divideFinite(fieldsOf(a), unpackDouble(bits));
  return withFields(divideSpecial, a, Extended(b));
}
inline Extended operator+(double a, Extended b) { return Extended(a) + b; }
inline Extended operator-(double a, Extended b) { return Extended(a) - b; }
inline Extended operator*(double a, Extended b) { return Extended(a) * b; }
inline Extended operator/(double a, Extended b) { return Extended(a) / b; }
