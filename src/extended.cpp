#include "extended.h"

#include <array>
#include <bit>
#include <climits>

// The cases the inline arithmetic leaves here: the division, with its
// reciprocal's table and the reciprocal it keeps for the next division;
// special operands (NaNs, unsupported encodings, infinities and zeros),
// which each operation settles first and in one place; subnormal operands,
// which are unpacked to a normalised significand and then take the same
// finite arithmetic; sums of operands 2^64 or more apart and differences
// that cancel a whole word; rounding outside the normal range; the
// division's and the square root's exact roundings, and the square root's
// table; and truncation.

namespace extended_detail {

namespace {

constexpr uint64_t kQuietBit = uint64_t{1} << 62;

// Platform policy, as on x86: the NaN that an invalid operation produces.
constexpr uint16_t kDefaultNaNSignExponent = 0xFFFF;
constexpr uint64_t kDefaultNaNSignificand = 0xC000000000000000;
// The same for a double, and the int that stands for "no value".
constexpr uint64_t kDefaultDoubleNaN = 0xFFF8000000000000;
constexpr int kIntegerIndefinite = INT_MIN;

bool isNaN(Extended a) {
  return a.exponent() == kMaxExponent && (a.significand() & kIntegerBit) != 0 &&
         (a.significand() & ~kIntegerBit) != 0;
}
bool isInfinity(Extended a) {
  return a.exponent() == kMaxExponent && a.significand() == kIntegerBit;
}
bool isZero(Extended a) { return a.exponent() == 0 && a.significand() == 0; }
bool isSignalling(Extended a) { return isNaN(a) && (a.significand() & kQuietBit) == 0; }

// Encodings that the x87 unit refuses as operands: unnormals, pseudo-
// infinities and pseudo-NaNs, whose integer bit is clear although their
// exponent is not zero. (Pseudo-denormals, with exponent zero and the integer
// bit set, are accepted for their value.)
bool isUnsupported(Extended a) { return a.exponent() != 0 && (a.significand() & kIntegerBit) == 0; }

Extended zero(bool sign) { return pack(sign, 0, 0); }
Extended infinity(bool sign) { return pack(sign, kMaxExponent, kIntegerBit); }
Extended defaultNaN() {
  return Extended::fromBits(kDefaultNaNSignExponent, kDefaultNaNSignificand);
}
Extended quieted(Extended a) {
  return Extended::fromBits(a.signExponent(), a.significand() | kQuietBit);
}
Extended negated(Extended a) {
  return Extended::fromBits(a.signExponent() ^ kSignBit, a.significand());
}

// The x87 rules for a result from NaN operands: a quiet NaN is preferred to
// a signalling one; of two alike, the one with the larger significand, or,
// when the significands are equal, the one with the positive sign.
Extended propagateNaN(Extended a, Extended b) {
  if (!isNaN(a)) return quieted(b);
  if (!isNaN(b)) return quieted(a);
  if (isSignalling(a) != isSignalling(b)) return isSignalling(a) ? b : a;
  if (a.significand() != b.significand()) {
    return quieted(a.significand() > b.significand() ? a : b);
  }
  return quieted(a.sign() ? b : a);
}

// The fields of any finite nonzero value, a subnormal one included.
Fields unpack(Extended a) {
  const int shift = std::countl_zero(a.significand());
  const int exponent = a.exponent() == 0 ? 1 : a.exponent();
  return {a.sign(), exponent - shift, a.significand() << shift};
}

// Shifts significand:extra right by count bits, keeping in extra's lowest
// bit whether any bit shifted out of it was nonzero.
void shiftRightJamming(uint64_t& significand, uint64_t& extra, int count) {
  if (count == 0) return;
  if (count < 64) {
    extra = (significand << (64 - count)) | (extra >> count) | ((extra << (64 - count)) != 0);
    significand >>= count;
  } else if (count == 64) {
    extra = significand | (extra != 0);
    significand = 0;
  } else if (count < 128) {
    extra = (significand >> (count - 64)) | (((significand << (128 - count)) | extra) != 0);
    significand = 0;
  } else {
    extra = (significand | extra) != 0;
    significand = 0;
  }
}

Extended canonical(Extended a) {
  const Fields u = unpack(a);
  return roundAndPack(u.sign, u.exponent, u.significand, 0);
}

// Subnormal operands, once unpacked, take the same finite arithmetic. It
// stays out of line, so that the special cases before it need no frame.
[[gnu::noinline]] Extended addUnpacked(Fields a, Fields b) { return addFinite(a, b); }
[[gnu::noinline]] Extended multiplyUnpacked(Fields a, Fields b) { return multiplyFinite(a, b); }

// The quotient high:low / divisor of two significands, rounded once to the
// format as roundAndPack does, from the exact remainder.
[[gnu::cold]] Extended divideExactly(bool sign, int exponent, uint64_t high, uint64_t low,
                                     uint64_t divisor) {
  uint64_t remainder;
  const uint64_t quotient = divideWide(high, low, divisor, remainder);
  // The first bit below the quotient is set when twice the remainder reaches
  // the divisor, and the bits after it are nonzero when the remainder is.
  // Twice the remainder never equals the divisor: the divisor times the odd
  // 2 quotient + 1 would then be twice the dividend, a multiple of 2^64, so
  // the divisor would be one too, yet it lies below 2^64.
  const uint64_t half = remainder >= divisor - remainder;
  const uint64_t rest = remainder != 0;
  return roundAndPack(sign, exponent, quotient, (half << 63) | rest);
}

// Chords of 1/x on [1/2, 1), one for each top nine bits i of a divisor, at
// the scale 2^31: at the left end 2^31 / (i / 512), that is 2^40 / i,
// rounded down, and the fall to the next i. A chord lies above the curve by
// at most 1/8 of the squared width times the curve's second derivative,
// 2^-17; lowered by that and by 4 units for the rounding of its ends, of
// its fall and of the divisor to the 41 bits that place it, the chords lie
// below the curve everywhere, by at most 2^-16.
constexpr auto kReciprocalChords = [] {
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
Wide reciprocalEstimate(uint64_t divisor) {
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

}  // namespace

// high:low / divisor, for a divisor with its top bit set that exceeds high:
// the quotient's whole part and its 64 bits below the unit, short of the
// exact quotient by under 2^-26 units. The reciprocal's shortfall, under
// 2^-91 of it, costs under 2^-27 units, as the quotient is below 2^64, and
// the products' roundings under three of the fraction's units. Formulas
// divide by the same value several times in a row, so the last reciprocal
// is kept.
Wide estimateQuotient(uint64_t high, uint64_t low, uint64_t divisor) {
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

Extended divideFinite(Fields a, Fields b) {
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

uint64_t shiftedFar(uint64_t significand, int count) {
  if (count == 64) return significand;
  return count < 128 ? (significand >> (count - 64)) | ((significand << (128 - count)) != 0) : 1;
}

Extended cancelled(bool sign, int exponent, uint64_t low) {
  if (low == 0) return pack(false, 0, 0);
  const int shift = std::countl_zero(low);
  return roundAndPack(sign, exponent - 64 - shift, low << shift, 0);
}

Extended roundAndPackGeneral(bool sign, int exponent, uint64_t significand, uint64_t extra) {
  if (exponent <= 0) {
    // At the subnormals' fixed precision; rounding up may reach the smallest
    // normal number.
    shiftRightJamming(significand, extra, 1 - exponent);
    if (roundsUp(significand, extra)) ++significand;
    return pack(sign, (significand & kIntegerBit) != 0 ? 1 : 0, significand);
  }
  if (roundsUp(significand, extra)) {
    ++significand;
    if (significand == 0) {
      significand = kIntegerBit;
      ++exponent;
    }
  }
  if (exponent >= kMaxExponent) return infinity(sign);
  return pack(sign, exponent, significand);
}

namespace {

Extended sum(Extended a, Extended b) {
  // A zero beside a normal number is the commonest case here, and the rules
  // below give it the normal number.
  if (isZero(b) && a.isNormal()) return a;
  if (isZero(a) && b.isNormal()) return b;
  if (isUnsupported(a) || isUnsupported(b)) return defaultNaN();
  if (isNaN(a) || isNaN(b)) return propagateNaN(a, b);
  if (isInfinity(a)) return isInfinity(b) && a.sign() != b.sign() ? defaultNaN() : a;
  if (isInfinity(b)) return b;
  if (isZero(a) && isZero(b)) return zero(a.sign() && b.sign());
  if (isZero(a)) return canonical(b);
  if (isZero(b)) return canonical(a);
  return addUnpacked(unpack(a), unpack(b));
}

}  // namespace

Extended addSpecial(bool signA, int exponentA, uint64_t significandA, bool signB, int exponentB,
                    uint64_t significandB) {
  return sum(pack(signA, exponentA, significandA), pack(signB, exponentB, significandB));
}

Extended subtractSpecial(bool signA, int exponentA, uint64_t significandA, bool signB,
                         int exponentB, uint64_t significandB) {
  const Extended b = pack(signB, exponentB, significandB);
  // The sign of a NaN is not the subtraction's to change.
  return sum(pack(signA, exponentA, significandA), isNaN(b) || isUnsupported(b) ? b : negated(b));
}

Extended multiplySpecial(bool signA, int exponentA, uint64_t significandA, bool signB,
                         int exponentB, uint64_t significandB) {
  const Extended a = pack(signA, exponentA, significandA);
  const Extended b = pack(signB, exponentB, significandB);
  // The commonest case here, a zero beside a normal number, first.
  if ((isZero(a) && b.isNormal()) || (a.isNormal() && isZero(b))) return zero(a.sign() != b.sign());
  if (isUnsupported(a) || isUnsupported(b)) return defaultNaN();
  if (isNaN(a) || isNaN(b)) return propagateNaN(a, b);
  const bool sign = a.sign() != b.sign();
  if (isInfinity(a) || isInfinity(b)) {
    return isZero(a) || isZero(b) ? defaultNaN() : infinity(sign);
  }
  if (isZero(a) || isZero(b)) return zero(sign);
  return multiplyUnpacked(unpack(a), unpack(b));
}

Extended divideSpecial(bool signA, int exponentA, uint64_t significandA, bool signB, int exponentB,
                       uint64_t significandB) {
  const Extended a = pack(signA, exponentA, significandA);
  const Extended b = pack(signB, exponentB, significandB);
  // The commonest case here, zero divided by a normal number, first.
  if (isZero(a) && b.isNormal()) return zero(a.sign() != b.sign());
  if (isUnsupported(a) || isUnsupported(b)) return defaultNaN();
  if (isNaN(a) || isNaN(b)) return propagateNaN(a, b);
  const bool sign = a.sign() != b.sign();
  if (isInfinity(a)) return isInfinity(b) ? defaultNaN() : infinity(sign);
  if (isInfinity(b)) return zero(sign);
  if (isZero(b)) return isZero(a) ? defaultNaN() : infinity(sign);
  if (isZero(a)) return zero(sign);
  return divideFinite(unpack(a), unpack(b));
}

Extended fromUnusualDouble(uint64_t bits) {
  const bool sign = (bits >> 63) != 0;
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  if (exponent == 0x7FF) {
    // A signalling NaN arrives quiet, as the x87 unit loads it.
    return fraction == 0 ? infinity(sign)
                         : pack(sign, kMaxExponent, kIntegerBit | kQuietBit | (fraction << 11));
  }
  if (fraction == 0) return zero(sign);
  // A subnormal double is a normal number of the format.
  const int shift = std::countl_zero(fraction);
  return pack(sign, kBias - 1011 - shift, fraction << shift);
}

double toDoubleSpecial(bool signA, int exponentA, uint64_t significandA) {
  const Extended a = pack(signA, exponentA, significandA);
  const uint64_t signBit = a.sign() ? uint64_t{1} << 63 : 0;
  const uint64_t infinityBits = signBit | (uint64_t{0x7FF} << 52);
  if (isUnsupported(a)) return std::bit_cast<double>(kDefaultDoubleNaN);
  if (isNaN(a)) {
    return std::bit_cast<double>(infinityBits | (uint64_t{1} << 51) |
                                 ((a.significand() >> 11) & ((uint64_t{1} << 52) - 1)));
  }
  if (isInfinity(a)) return std::bit_cast<double>(infinityBits);
  if (isZero(a)) return std::bit_cast<double>(signBit);

  const Fields u = unpack(a);
  const int exponent = u.exponent - kBias + 1023;
  if (exponent >= 0x7FF) return std::bit_cast<double>(infinityBits);
  uint64_t significand = u.significand, extra = 0;
  // Below the normal range the significand keeps 53 - (1 - exponent) bits.
  if (exponent <= 0) shiftRightJamming(significand, extra, 1 - exponent);
  const uint64_t exponentField = exponent <= 0 ? 0 : static_cast<uint64_t>(exponent - 1);
  return std::bit_cast<double>(signBit | roundToDouble(exponentField, significand, extra != 0));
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

constexpr uint64_t kChordError = 3 << 10;  // 3 * 2^-20 at the chords' scale, 2^30

// Chords of the reciprocal square root of a value in [1/4, 1), one for
// each top ten bits i of the value: at the left end 2^30 / sqrt(i / 1024),
// that is sqrt(2^70 / i), rounded down, and the fall to the next i. A chord
// lies above the curve by at most 1/8 of the squared width times the curve's
// second derivative, 3 * 2^-20 at most; lowered by that much, the chords lie
// below the curve everywhere and give it to some 17 bits.
const std::array<Chord, 768> kReciprocalSquareRootChords = [] {
  std::array<Chord, 768> chords{};
  for (uint64_t i = 256; i < 1024; ++i) {
    const uint64_t value = reciprocalSquareRootAt(i);
    chords[i - 256] = {static_cast<uint32_t>(value - kChordError),
                       static_cast<uint32_t>(value - reciprocalSquareRootAt(i + 1))};
  }
  return chords;
}();

uint64_t roundRootExactly(uint64_t high, uint64_t low, uint64_t root) {
  // The exact root, root + f with f from 0 to 1, is never a tie and rounds
  // up when f exceeds a half: when high:low exceeds root^2 + root + 1/4,
  // that is when the remainder, below 2 root + 1, exceeds root.
  const Wide remainder = subtractWide({high, low}, multiplyWide(root, root));
  return root + (remainder.high != 0 || remainder.low > root);
}

Extended squareRootSpecial(bool signA, int exponentA, uint64_t significandA) {
  const Extended a = pack(signA, exponentA, significandA);
  if (isUnsupported(a)) return defaultNaN();
  if (isNaN(a)) return quieted(a);
  if (isZero(a)) return a;
  if (a.sign()) return defaultNaN();
  if (isInfinity(a)) return a;
  return squareRootFinite(unpack(a));
}

}  // namespace extended_detail

using namespace extended_detail;

Extended::Extended(int value) : Extended(false, 0, 0) {
  if (value == 0) return;
  const uint64_t magnitude =
      value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const int shift = std::countl_zero(magnitude);
  *this = pack(value < 0, kBias + 63 - shift, magnitude << shift);
}

int Extended::truncated() const {
  if (isUnsupported(*this) || isNaN(*this) || isInfinity(*this)) return kIntegerIndefinite;
  if (isZero(*this)) return 0;
  const Fields u = unpack(*this);
  const int power = u.exponent - kBias;
  if (power < 0) return 0;
  if (power > 31) return kIntegerIndefinite;
  const uint64_t magnitude = u.significand >> (63 - power);
  if (u.sign) {
    return magnitude > uint64_t{1} << 31 ? kIntegerIndefinite
                                         : static_cast<int>(uint64_t{0} - magnitude);
  }
  return magnitude >= uint64_t{1} << 31 ? kIntegerIndefinite : static_cast<int>(magnitude);
}
