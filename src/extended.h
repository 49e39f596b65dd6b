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
// A run performs some 50,000 operations, most of them with a double operand,
// and 30,000 conversions, nearly all on normal numbers with normal results,
// so that case is inline below and inlined into the formulas, but for the
// division's, which they call; extended.cpp handles everything else.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "wide.h"

class Extended;

namespace extended_detail {
struct Held;
Extended pack(bool sign, int exponent, std::uint64_t significand);
Held held(Extended a);
}  // namespace extended_detail

class Extended {
 public:
  explicit Extended(double value);
  explicit Extended(int value);

  operator double() const;
  int truncated() const;

  // The encoding: bit 15 of signExponent is the sign, bits 14 to 0 the
  // biased exponent; bit 63 of the significand is the integer bit.
  static Extended fromBits(std::uint16_t signExponent, std::uint64_t significand) {
    const int exponent = signExponent & 0x7FFF;
    const bool unsupported = exponent != 0 && (significand >> 63) == 0;
    return Extended((signExponent >> 15) != 0, unsupported ? exponent | kUnsupported : exponent,
                    significand);
  }
  std::uint16_t signExponent() const {
    return static_cast<std::uint16_t>((sign_ ? 0x8000 : 0) | exponent());
  }
  std::uint64_t significand() const { return significand_; }

  // The encoding's fields apart, as the arithmetic works on them; the
  // exponent is the biased one, from 0 to 0x7FFF.
  bool sign() const { return sign_; }
  int exponent() const { return exponent_ & 0x7FFF; }

  // An exponent from 1 to 0x7FFE and the integer bit set, in one test.
  bool isNormal() const { return static_cast<unsigned>(exponent_ - 1) < 0x7FFEu; }

 private:
  // The arithmetic's results are never unsupported encodings, and it reads
  // the fields as they are held.
  friend Extended extended_detail::pack(bool sign, int exponent, std::uint64_t significand);
  friend extended_detail::Held extended_detail::held(Extended a);

  Extended(bool sign, int exponent, std::uint64_t significand)
      : sign_(sign), exponent_(exponent), significand_(significand) {}

  // An unsupported encoding, whose exponent is not zero and whose integer bit
  // is clear (an unnormal, a pseudo-infinity or a pseudo-NaN), holds its
  // exponent with this bit added, beyond the encoding's 15 bits, so that the
  // exponent alone tells a normal number.
  static constexpr int kUnsupported = 0x8000;

  // In the encoding's order: of the layouts measured, the one whose two
  // words GCC passes and keeps in the fewest instructions.
  bool sign_;
  int exponent_;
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

inline bool signOf(Extended a) { return a.sign(); }
inline int exponentOf(Extended a) { return a.exponent(); }

inline bool isNormal(Extended a) { return a.isNormal(); }

// The arithmetic's own results, none of which is an unsupported encoding,
// and values rebuilt from the fields as held.
inline Extended pack(bool sign, int exponent, uint64_t significand) {
  return Extended(sign, exponent, significand);
}

// The fields as a value holds them: a normal number's are its own, and an
// unsupported encoding's exponent carries its mark.
struct Held {
  bool sign;
  int exponent;
  uint64_t significand;
};

inline Held held(Extended a) { return {a.sign_, a.exponent_, a.significand_}; }

// A finite nonzero value: significand * 2^(exponent - kBias - 63), with the
// integer bit of the significand set; the exponent may lie outside the
// format's range, for a subnormal operand or an intermediate result.
struct Unpacked {
  uint64_t significand;
  int exponent;
  bool sign;
};

inline Unpacked unpackNormal(Extended a) {
  const Held fields = held(a);
  return {fields.significand, fields.exponent, fields.sign};
}

// A normal double, whose bits are unpacked as they are into a normal number
// of the format: its sign, its exponent and its 53 significant bits with
// the integer bit. The conversion and every operation with a double take it
// so.
[[gnu::always_inline]] inline bool isNormalDouble(uint64_t bits) {
  return static_cast<unsigned>(((bits >> 52) & 0x7FF) - 1) < 0x7FEu;
}

[[gnu::always_inline]] inline Unpacked unpackDouble(uint64_t bits, bool negate = false) {
  return {kIntegerBit | (bits << 11), static_cast<int>((bits >> 52) & 0x7FF) - 1023 + kBias,
          ((bits >> 63) != 0) != negate};
}

// Both normal: the operations' common case. Two tests and branches, which
// the run's operands make predictable, take fewer instructions than the
// tests combined as numbers.
inline bool bothNormal(Extended a, Extended b) { return isNormal(a) && isNormal(b); }

// floor((2^19 - 3 * 2^8) / d9) for the top nine bits d9 = 256 + i of a
// divisor: its reciprocal to 11 bits, from below.
inline constexpr auto kReciprocalSeeds = [] {
  std::array<uint16_t, 256> seeds{};
  for (unsigned i = 0; i < 256; ++i) seeds[i] = static_cast<uint16_t>((524288 - 768) / (256 + i));
  return seeds;
}();

// floor((2^128 - 1) / divisor) - 2^64 for a divisor with its top bit set,
// without a division: Moller and Granlund's reciprocal, from the seed by two
// steps of Newton's iteration on parts of the divisor, one on all of it, and
// an exact last step.
inline uint64_t reciprocal(uint64_t divisor) {
  const uint64_t d40 = (divisor >> 24) + 1;
  const uint64_t v0 = kReciprocalSeeds[(divisor >> 55) - 256];
  const uint64_t v1 = (v0 << 11) - ((v0 * v0 * d40) >> 40) - 1;
  const uint64_t v2 = (v1 << 13) + ((v1 * ((uint64_t{1} << 60) - v1 * d40)) >> 47);
  const uint64_t odd = uint64_t{0} - (divisor & 1);
  const uint64_t d63 = (divisor >> 1) + (divisor & 1);
  const uint64_t e = ((v2 & odd) >> 1) - v2 * d63;
  const uint64_t v3 = (v2 << 31) + (multiplyHigh(v2, e) >> 1);
  const Wide last = addWide(multiplyWide(v3, divisor), {0, divisor});
  return v3 - last.high - divisor;
}

// high:low divided by divisor, which has its top bit set and exceeds high, so
// that the quotient fits 64 bits: Moller and Granlund's division by a
// reciprocal, which needs one correction at most.
inline uint64_t divideWide(uint64_t high, uint64_t low, uint64_t divisor, uint64_t& remainder) {
  const Wide estimate = addWide(multiplyWide(reciprocal(divisor), high), {high, low});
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

// A chord of a curve over one interval of a table: its value at the left
// end, from which it falls linearly by fall over the interval.
struct Chord {
  uint32_t value, fall;
};

// Chords of 1/x on [1/2, 1), one for each top nine bits i of a divisor, at
// the scale 2^31: at the left end 2^31 / (i / 512), that is 2^40 / i,
// rounded down, and the fall to the next i. A chord lies above the curve by
// at most 1/8 of the squared width times the curve's second derivative,
// 2^-17; lowered by that and by 4 units for the rounding of its ends, of
// its fall and of the divisor to the 41 bits that place it, the chords lie
// below the curve everywhere, by at most 2^-16.
inline constexpr auto kReciprocalChords = [] {
  constexpr uint64_t kLowering = (uint64_t{1} << 14) + 4;
  std::array<Chord, 256> chords{};
  for (uint64_t i = 256; i < 512; ++i) {
    const uint64_t value = (uint64_t{1} << 40) / i, next = (uint64_t{1} << 40) / (i + 1);
    chords[i - 256] = {static_cast<uint32_t>(value - kLowering),
                       static_cast<uint32_t>(value - next)};
  }
  return chords;
}();

// 2^192 / divisor - 2^128, for a divisor with its top bit set, short by
// under 2^-91 of 2^192 / divisor. With d = divisor / 2^64, y0 = 1 / d to 16
// bits from its chord and e = 1 - d y0, below 2^-16,
//   1 / d = y0 (1 + e + e^2 + ...) = y0 (1 + e) + y0 e^2 (1 + e + e^2 + e^3),
// short by y0 e^6 / (1 - e), under 2^-95. y0 (1 + e) = 2 y0 - d y0^2 is
// exact from one product; e is exact from another, and the last term, near
// 2^-31, needs only 60 bits. Every product is rounded down, so the estimate
// stays below 1 / d; the roundings of e and of the last term's products
// cost under 2^-93 each.
inline Wide reciprocalEstimate(uint64_t divisor) {
  const Chord& chord = kReciprocalChords[(divisor >> 55) - 256];
  const uint64_t y = chord.value - ((uint64_t{chord.fall} * ((divisor >> 23) & 0xFFFFFFFF)) >> 32);
  // e * 2^95 = 2^95 - divisor * y is below 2^79; e * 2^80 fits a word.
  const Wide exact = subtractWide({uint64_t{1} << 31, 0}, multiplyWide(divisor, y));
  const uint64_t e = (exact.high << 49) | (exact.low >> 15);
  const uint64_t square = multiplyHigh(e, e);     // e^2 * 2^96
  const uint64_t cube = multiplyHigh(square, e);  // e^3 * 2^112
  // (1 + e + e^2 + e^3) * 2^63, and y0 e^2 * 2^94 from y0 * 2^62.
  const uint64_t series = kIntegerBit + (e >> 17) + (square >> 33) + (cube >> 49);
  const uint64_t tail = multiplyHigh(multiplyHigh(square, y << 31), series);  // * 2^93
  // (y0 (1 + e) - 1) * 2^128 = y0 * 2^129 - d y0^2 * 2^128 - 2^128, modulo
  // 2^128, and the last term at that scale.
  const Wide dySquare = multiplyWide(divisor, y * y);
  const Wide first =
      subtractWide({y << 34, 0}, {(dySquare.high << 2) | (dySquare.low >> 62), dySquare.low << 2});
  return addWide(first, {tail >> 29, tail << 35});
}

// high:low / divisor, for a divisor with its top bit set that exceeds high:
// the quotient's whole part and its 64 bits below the unit, short of the
// exact quotient by under 2^-26 units. The reciprocal's shortfall, under
// 2^-91 of it, costs under 2^-27 units, as the quotient is below 2^64, and
// the products' roundings under three of the fraction's units. Formulas
// divide by the same value several times in a row, so the last reciprocal
// is kept.
inline Wide estimateQuotient(uint64_t high, uint64_t low, uint64_t divisor) {
  thread_local uint64_t lastDivisor = 0;
  thread_local Wide lastReciprocal = {0, 0};
  if (divisor != lastDivisor) {
    lastDivisor = divisor;
    lastReciprocal = reciprocalEstimate(divisor);
  }
  // high:low * (2^64 + r) / 2^64, with r = lastReciprocal / 2^64.
  const Wide product = multiplyWide(high, lastReciprocal.high);
  const Wide fraction = addWide(addWide({0, product.low}, {0, low}),
                                addWide({0, multiplyHigh(high, lastReciprocal.low)},
                                        {0, multiplyHigh(low, lastReciprocal.high)}));
  return {high + product.high + fraction.high, fraction.low};
}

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

// Whether a result's biased exponent lies in the normal range, 1 to
// kMaxExponent - 1, where its significand is packed as it is.
[[gnu::always_inline]] inline bool isNormalExponent(int exponent) {
  return static_cast<unsigned>(exponent - 1) < unsigned{kMaxExponent - 1};
}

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
[[gnu::always_inline]] inline Extended addFinite(Unpacked a, Unpacked b) {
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

[[gnu::always_inline]] inline Extended multiplyFinite(Unpacked a, Unpacked b) {
  const Wide product = multiplyWide(a.significand, b.significand);
  const int shift = static_cast<int>(~product.high >> 63);
  const uint64_t high =
      (product.high << shift) | ((product.low >> 63) & static_cast<uint64_t>(shift));
  return roundAndPack(a.sign != b.sign, a.exponent + b.exponent - kBias + 1 - shift, high,
                      product.low << shift);
}

// The quotient high:low / divisor of two significands, rounded once to the
// format as roundAndPack does, from the exact remainder.
[[gnu::cold]] Extended divideExactly(bool sign, int exponent, uint64_t high, uint64_t low,
                                     uint64_t divisor);

// Out of line: a step of the run divides 27 times, and one copy of this
// code, called, leaves some 7 KB less code to run through at each step than
// a copy at each division, for a call's few instructions.
[[gnu::noinline]] inline Extended divideFinite(Unpacked a, Unpacked b) {
  // The quotient of the significands, scaled to carry its integer bit at
  // bit 63.
  const uint64_t shift = a.significand >= b.significand ? 1 : 0;
  const uint64_t high = a.significand >> shift, low = (a.significand & shift) << 63;
  const bool sign = a.sign != b.sign;
  const int exponent = a.exponent - b.exponent + kBias - 1 + static_cast<int>(shift);
  // The estimate Q rounds as the exact quotient does, which is never a tie
  // and lies less than 2^-26 above Q, unless Q + 1/2 lies within 2^-20
  // below a whole number; then, and for a result outside the normal range
  // or one that carries out, the remainder decides. The estimate's bits
  // below the unit are as good as random, so that takes 1 quotient in 2^20.
  const Wide estimate = estimateQuotient(high, low, b.significand);
  const uint64_t halfUp = estimate.low + kIntegerBit;
  const uint64_t rounded = estimate.high + (halfUp < estimate.low);
  constexpr uint64_t kNearWhole = ~uint64_t{0} - (uint64_t{1} << 44) + 1;
  if (!isNormalExponent(exponent) || rounded == 0 || halfUp >= kNearWhole) {
    return divideExactly(sign, exponent, high, low, b.significand);
  }
  return pack(sign, exponent, rounded);
}

// sqrt(2^70 / i), rounded down.
constexpr uint64_t reciprocalSquareRootAt(uint64_t i) {
  const uint64_t quotient = (uint64_t{1} << 62) / i, rest = (uint64_t{1} << 62) % i;
  const uint64_t square = (quotient << 8) + (rest << 8) / i;
  uint64_t low = 0, high = uint64_t{1} << 32;
  while (low + 1 < high) {
    const uint64_t middle = (low + high) / 2;
    (middle * middle <= square ? low : high) = middle;
  }
  return low;
}

inline constexpr uint64_t kChordError = 3 << 10;  // 3 * 2^-20 at the chords' scale, 2^30

// Chords of the reciprocal square root of a value in [1/4, 1), one for
// each top ten bits i of the value: at the left end 2^30 / sqrt(i / 1024),
// that is sqrt(2^70 / i), rounded down, and the fall to the next i. A chord
// lies above the curve by at most 1/8 of the squared width times the curve's
// second derivative, 3 * 2^-20 at most; lowered by that much, the chords lie
// below the curve everywhere and give it to some 17 bits.
inline constexpr auto kReciprocalSquareRootChords = [] {
  std::array<Chord, 768> chords{};
  for (uint64_t i = 256; i < 1024; ++i) {
    const uint64_t value = reciprocalSquareRootAt(i);
    chords[i - 256] = {static_cast<uint32_t>(value - kChordError),
                       static_cast<uint32_t>(value - reciprocalSquareRootAt(i + 1))};
  }
  return chords;
}();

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

[[gnu::always_inline]] inline Extended squareRootFinite(Unpacked u) {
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
  const Held x = held(a);
  return special(x.sign, x.exponent, x.significand);
}
template <typename Special>
[[gnu::always_inline]] inline Extended withFields(Special special, Extended a, Extended b) {
  const Held x = held(a), y = held(b);
  return special(x.sign, x.exponent, x.significand, y.sign, y.exponent, y.significand);
}

}  // namespace extended_detail

[[gnu::always_inline]] inline Extended::Extended(double value) : Extended(false, 0, 0) {
  using namespace extended_detail;
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  if (!isNormalDouble(bits)) {
    *this = fromUnusualDouble(bits);
    return;
  }
  const Unpacked u = unpackDouble(bits);
  *this = Extended(u.sign, u.exponent, u.significand);
}

inline Extended::operator double() const {
  using namespace extended_detail;
  // A normal double has a normal number of the format, whose exponents
  // reach beyond a double's on both sides; an unsupported encoding's
  // exponent lies beyond them all.
  const int doubleExponent = exponent_ - kBias + 1023;
  if (static_cast<unsigned>(doubleExponent - 1) >= 0x7FEu) {
    return withFields(toDoubleSpecial, *this);
  }
  return std::bit_cast<double>(
      (static_cast<uint64_t>(signOf(*this)) << 63) |
      roundToDouble(static_cast<uint64_t>(doubleExponent - 1), significand_, false));
}

[[gnu::always_inline]] inline Extended operator+(Extended a, Extended b) {
  using namespace extended_detail;
  if (bothNormal(a, b)) return addFinite(unpackNormal(a), unpackNormal(b));
  return withFields(addSpecial, a, b);
}

[[gnu::always_inline]] inline Extended operator-(Extended a, Extended b) {
  using namespace extended_detail;
  if (bothNormal(a, b)) {
    Unpacked negated = unpackNormal(b);
    negated.sign = !negated.sign;
    return addFinite(unpackNormal(a), negated);
  }
  return withFields(subtractSpecial, a, b);
}

[[gnu::always_inline]] inline Extended operator*(Extended a, Extended b) {
  using namespace extended_detail;
  if (bothNormal(a, b)) return multiplyFinite(unpackNormal(a), unpackNormal(b));
  return withFields(multiplySpecial, a, b);
}

[[gnu::always_inline]] inline Extended operator/(Extended a, Extended b) {
  using namespace extended_detail;
  if (bothNormal(a, b)) return divideFinite(unpackNormal(a), unpackNormal(b));
  return withFields(divideSpecial, a, b);
}

[[gnu::always_inline]] inline Extended sqrt(Extended a) {
  using namespace extended_detail;
  if (isNormal(a) && !signOf(a)) return squareRootFinite(unpackNormal(a));
  return withFields(squareRootSpecial, a);
}

[[gnu::always_inline]] inline Extended operator+(Extended a, double b) {
  using namespace extended_detail;
  const uint64_t bits = std::bit_cast<uint64_t>(b);
  if (isNormal(a) && isNormalDouble(bits)) return addFinite(unpackNormal(a), unpackDouble(bits));
  return withFields(addSpecial, a, Extended(b));
}
[[gnu::always_inline]] inline Extended operator-(Extended a, double b) {
  using namespace extended_detail;
  const uint64_t bits = std::bit_cast<uint64_t>(b);
  if (isNormal(a) && isNormalDouble(bits)) {
    return addFinite(unpackNormal(a), unpackDouble(bits, true));
  }
  return withFields(subtractSpecial, a, Extended(b));
}
[[gnu::always_inline]] inline Extended operator*(Extended a, double b) {
  using namespace extended_detail;
  const uint64_t bits = std::bit_cast<uint64_t>(b);
  if (isNormal(a) && isNormalDouble(bits)) {
    return multiplyFinite(unpackNormal(a), unpackDouble(bits));
  }
  return withFields(multiplySpecial, a, Extended(b));
}
[[gnu::always_inline]] inline Extended operator/(Extended a, double b) {
  using namespace extended_detail;
  const uint64_t bits = std::bit_cast<uint64_t>(b);
  if (isNormal(a) && isNormalDouble(bits)) return divideFinite(unpackNormal(a), unpackDouble(bits));
  return withFields(divideSpecial, a, Extended(b));
}
inline Extended operator+(double a, Extended b) { return Extended(a) + b; }
inline Extended operator-(double a, Extended b) { return Extended(a) - b; }
inline Extended operator*(double a, Extended b) { return Extended(a) * b; }
inline Extended operator/(double a, Extended b) { return Extended(a) / b; }
