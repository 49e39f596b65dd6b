#include "extended.h"

#include <array>
#include <bit>
#include <climits>

// The cases the inline arithmetic leaves here: special operands (NaNs,
// unsupported encodings, infinities and zeros), which each operation settles
// first and in one place; subnormal operands, which are unpacked to a
// normalised significand and then take the same finite arithmetic; sums of
// operands 2^64 or more apart and differences that cancel a whole word;
// rounding outside the normal range; the division's and the square root's
// exact roundings; and truncation.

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
  return exponentOf(a) == kMaxExponent && (a.significand() & kIntegerBit) != 0 &&
         (a.significand() & ~kIntegerBit) != 0;
}
bool isInfinity(Extended a) {
  return exponentOf(a) == kMaxExponent && a.significand() == kIntegerBit;
}
bool isZero(Extended a) { return exponentOf(a) == 0 && a.significand() == 0; }
bool isSignalling(Extended a) { return isNaN(a) && (a.significand() & kQuietBit) == 0; }

// Encodings that the x87 unit refuses as operands: unnormals, pseudo-
// infinities and pseudo-NaNs, whose integer bit is clear although their
// exponent is not zero. (Pseudo-denormals, with exponent zero and the integer
// bit set, are accepted for their value.)
bool isUnsupported(Extended a) {
  return exponentOf(a) != 0 && (a.significand() & kIntegerBit) == 0;
}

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
  return quieted(signOf(a) ? b : a);
}

// Any finite nonzero value, a subnormal one included.
Unpacked unpack(Extended a) {
  const int shift = std::countl_zero(a.significand());
  const int exponent = exponentOf(a) == 0 ? 1 : exponentOf(a);
  return {a.significand() << shift, exponent - shift, signOf(a)};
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
  const Unpacked u = unpack(a);
  return roundAndPack(u.sign, u.exponent, u.significand, 0);
}

// Subnormal operands, once unpacked, take the same finite arithmetic. It
// stays out of line, so that the special cases before it need no frame.
[[gnu::noinline]] Extended addUnpacked(Unpacked a, Unpacked b) { return addFinite(a, b); }
[[gnu::noinline]] Extended multiplyUnpacked(Unpacked a, Unpacked b) { return multiplyFinite(a, b); }

}  // namespace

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
  if (isZero(b) && isNormal(a)) return a;
  if (isZero(a) && isNormal(b)) return b;
  if (isUnsupported(a) || isUnsupported(b)) return defaultNaN();
  if (isNaN(a) || isNaN(b)) return propagateNaN(a, b);
  if (isInfinity(a)) return isInfinity(b) && signOf(a) != signOf(b) ? defaultNaN() : a;
  if (isInfinity(b)) return b;
  if (isZero(a) && isZero(b)) return zero(signOf(a) && signOf(b));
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
  if ((isZero(a) && isNormal(b)) || (isNormal(a) && isZero(b))) return zero(signOf(a) != signOf(b));
  if (isUnsupported(a) || isUnsupported(b)) return defaultNaN();
  if (isNaN(a) || isNaN(b)) return propagateNaN(a, b);
  const bool sign = signOf(a) != signOf(b);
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
  if (isZero(a) && isNormal(b)) return zero(signOf(a) != signOf(b));
  if (isUnsupported(a) || isUnsupported(b)) return defaultNaN();
  if (isNaN(a) || isNaN(b)) return propagateNaN(a, b);
  const bool sign = signOf(a) != signOf(b);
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
  const uint64_t signBit = signOf(a) ? uint64_t{1} << 63 : 0;
  const uint64_t infinityBits = signBit | (uint64_t{0x7FF} << 52);
  if (isUnsupported(a)) return std::bit_cast<double>(kDefaultDoubleNaN);
  if (isNaN(a)) {
    return std::bit_cast<double>(infinityBits | (uint64_t{1} << 51) |
                                 ((a.significand() >> 11) & ((uint64_t{1} << 52) - 1)));
  }
  if (isInfinity(a)) return std::bit_cast<double>(infinityBits);
  if (isZero(a)) return std::bit_cast<double>(signBit);

  const Unpacked u = unpack(a);
  const int exponent = u.exponent - kBias + 1023;
  if (exponent >= 0x7FF) return std::bit_cast<double>(infinityBits);
  uint64_t significand = u.significand, extra = 0;
  // Below the normal range the significand keeps 53 - (1 - exponent) bits.
  if (exponent <= 0) shiftRightJamming(significand, extra, 1 - exponent);
  const uint64_t exponentField = exponent <= 0 ? 0 : static_cast<uint64_t>(exponent - 1);
  return std::bit_cast<double>(signBit | roundToDouble(exponentField, significand, extra != 0));
}

Extended divideExactly(bool sign, int exponent, uint64_t high, uint64_t low, uint64_t divisor) {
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
  if (signOf(a)) return defaultNaN();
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
  const Unpacked u = unpack(*this);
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
