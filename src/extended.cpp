#include "extended.h"

#include <bit>
#include <climits>
#include <utility>

// Each operation first settles its special operands (NaNs, unsupported
// encodings, infinities and zeros) in one place, then works on unpacked
// finite values: a sign, an exponent and a significand normalised so that
// its integer bit is set. Results are rounded and packed by roundAndPack,
// the only place that rounds to the format.

namespace {

using std::uint16_t;
using std::uint64_t;

constexpr int kBias = 16383;
constexpr int kMaxExponent = 0x7FFF;
constexpr uint16_t kSignBit = 0x8000;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
constexpr uint64_t kQuietBit = uint64_t{1} << 62;

// Platform policy, as on x86: the NaN that an invalid operation produces.
constexpr uint16_t kDefaultNaNSignExponent = 0xFFFF;
constexpr uint64_t kDefaultNaNSignificand = 0xC000000000000000;
// The same for a double, and the int that stands for "no value".
constexpr uint64_t kDefaultDoubleNaN = 0xFFF8000000000000;
constexpr int kIntegerIndefinite = INT_MIN;

bool signOf(Extended a) { return (a.signExponent() & kSignBit) != 0; }
int exponentOf(Extended a) { return a.signExponent() & kMaxExponent; }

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

Extended pack(bool sign, int exponent, uint64_t significand) {
  return Extended::fromBits(static_cast<uint16_t>((sign ? kSignBit : 0) | exponent), significand);
}
Extended zero(bool sign) { return pack(sign, 0, 0); }
Extended infinity(bool sign) { return pack(sign, kMaxExponent, kIntegerBit); }
Extended defaultNaN() { return Extended::fromBits(kDefaultNaNSignExponent, kDefaultNaNSignificand); }
Extended quieted(Extended a) { return Extended::fromBits(a.signExponent(), a.significand() | kQuietBit); }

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

// A finite nonzero value: significand * 2^(exponent - kBias - 63), with the
// integer bit of the significand set; the exponent may lie below the format's
// range, for a subnormal operand or an intermediate result.
struct Unpacked {
  bool sign;
  int exponent;
  uint64_t significand;
};

Unpacked unpack(Extended a) {
  const int shift = std::countl_zero(a.significand());
  const int exponent = exponentOf(a) == 0 ? 1 : exponentOf(a);
  return {signOf(a), exponent - shift, a.significand() << shift};
}

// Whether the bits below a significand, held in extra with the first of them
// at its top and any further nonzero bits gathered below it, round the
// significand up to nearest even.
bool roundsUp(uint64_t significand, uint64_t extra) {
  return (extra & kIntegerBit) != 0 && ((extra << 1) != 0 || (significand & 1) != 0);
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

// Rounds the exact value significand:extra * 2^(exponent - kBias - 63), with
// the significand's integer bit set, once to the format: to nearest even, at
// the subnormals' fixed precision below the normal range, to infinity above.
Extended roundAndPack(bool sign, int exponent, uint64_t significand, uint64_t extra) {
  if (exponent <= 0) {
    shiftRightJamming(significand, extra, 1 - exponent);
    if (roundsUp(significand, extra)) ++significand;
    // Rounding up may reach the smallest normal number.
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

Extended canonical(Extended a) {
  const Unpacked u = unpack(a);
  return roundAndPack(u.sign, u.exponent, u.significand, 0);
}

struct Wide {
  uint64_t high, low;
};

Wide multiplyWide(uint64_t a, uint64_t b) {
  const uint64_t aHigh = a >> 32, aLow = a & 0xFFFFFFFF;
  const uint64_t bHigh = b >> 32, bLow = b & 0xFFFFFFFF;
  const uint64_t lowLow = aLow * bLow;
  const uint64_t lowHigh = aLow * bHigh;
  const uint64_t highLow = aHigh * bLow;
  const uint64_t highHigh = aHigh * bHigh;
  const uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFF) + (highLow & 0xFFFFFFFF);
  return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
          (middle << 32) | (lowLow & 0xFFFFFFFF)};
}

Wide subtractWide(Wide a, Wide b) {
  return {a.high - b.high - (a.low < b.low), a.low - b.low};
}

// high:low divided by divisor, which has its top bit set and exceeds high, so
// that the quotient fits 64 bits: two steps of schoolbook division in 32-bit
// digits, each estimating its digit from the divisor's top digit and
// correcting the estimate.
uint64_t divideWide(uint64_t high, uint64_t low, uint64_t divisor, uint64_t& remainder) {
  constexpr uint64_t kBase = uint64_t{1} << 32;
  const uint64_t divisorHigh = divisor >> 32, divisorLow = divisor & 0xFFFFFFFF;
  const auto digit = [&](uint64_t upper, uint64_t nextDigit, uint64_t& rest) {
    uint64_t q = upper / divisorHigh;
    uint64_t r = upper - q * divisorHigh;
    while (q >= kBase || q * divisorLow > ((r << 32) | nextDigit)) {
      --q;
      r += divisorHigh;
      if (r >= kBase) break;
    }
    rest = ((upper << 32) | nextDigit) - q * divisor;
    return q;
  };
  uint64_t middle;
  const uint64_t q1 = digit(high, low >> 32, middle);
  const uint64_t q0 = digit(middle, low & 0xFFFFFFFF, remainder);
  return (q1 << 32) | q0;
}

// The largest integer whose square does not exceed value, for value of at
// least 2^62: Newton's iteration from above.
uint64_t squareRootFloor(uint64_t value) {
  uint64_t root = uint64_t{1} << 32;
  for (;;) {
    const uint64_t next = (root + value / root) >> 1;
    if (next >= root) return root;
    root = next;
  }
}

Extended addMagnitudes(bool sign, Unpacked a, Unpacked b) {
  if (a.exponent < b.exponent) std::swap(a, b);
  uint64_t smaller = b.significand, extra = 0;
  shiftRightJamming(smaller, extra, a.exponent - b.exponent);
  uint64_t sum = a.significand + smaller;
  int exponent = a.exponent;
  if (sum < smaller) {
    extra = (sum << 63) | (extra >> 1) | (extra & 1);
    sum = (sum >> 1) | kIntegerBit;
    ++exponent;
  }
  return roundAndPack(sign, exponent, sum, extra);
}

// a - b for magnitudes of opposite-signed operands; an exact cancellation is
// +0, as rounding to nearest makes it.
Extended subtractMagnitudes(Unpacked a, Unpacked b) {
  if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand)) {
    std::swap(a, b);
  }
  if (a.exponent == b.exponent && a.significand == b.significand) return zero(false);
  uint64_t smaller = b.significand, extra = 0;
  shiftRightJamming(smaller, extra, a.exponent - b.exponent);
  Wide difference = subtractWide({a.significand, 0}, {smaller, extra});
  // Cancellation leaves leading zeros; below a shift of two the dropped bits
  // were exact, above it at most one bit is lost to normalisation.
  const int shift = difference.high != 0 ? std::countl_zero(difference.high)
                                         : 64 + std::countl_zero(difference.low);
  if (shift >= 64) {
    difference = {difference.low << (shift - 64), 0};
  } else if (shift > 0) {
    difference = {(difference.high << shift) | (difference.low >> (64 - shift)),
                  difference.low << shift};
  }
  return roundAndPack(a.sign, a.exponent - shift, difference.high, difference.low);
}

Extended add(Extended a, Extended b) {
  if (isUnsupported(a) || isUnsupported(b)) return defaultNaN();
  if (isNaN(a) || isNaN(b)) return propagateNaN(a, b);
  if (isInfinity(a)) return isInfinity(b) && signOf(a) != signOf(b) ? defaultNaN() : a;
  if (isInfinity(b)) return b;
  if (isZero(a) && isZero(b)) return zero(signOf(a) && signOf(b));
  if (isZero(a)) return canonical(b);
  if (isZero(b)) return canonical(a);
  const Unpacked ua = unpack(a), ub = unpack(b);
  return ua.sign == ub.sign ? addMagnitudes(ua.sign, ua, ub) : subtractMagnitudes(ua, ub);
}

Extended negated(Extended a) {
  return Extended::fromBits(a.signExponent() ^ kSignBit, a.significand());
}

Extended fromDouble(double value) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const bool sign = (bits >> 63) != 0;
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  if (exponent == 0x7FF) {
    // A signalling NaN arrives quiet, as the x87 unit loads it.
    return fraction == 0 ? infinity(sign)
                         : pack(sign, kMaxExponent, kIntegerBit | kQuietBit | (fraction << 11));
  }
  if (exponent != 0) return pack(sign, exponent - 1023 + kBias, kIntegerBit | (fraction << 11));
  if (fraction == 0) return zero(sign);
  const int shift = std::countl_zero(fraction);
  return pack(sign, kBias - 1011 - shift, fraction << shift);
}

Extended fromInt(int value) {
  if (value == 0) return zero(false);
  const uint64_t magnitude =
      value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const int shift = std::countl_zero(magnitude);
  return pack(value < 0, kBias + 63 - shift, magnitude << shift);
}

}  // namespace

Extended::Extended(double value) : Extended(fromDouble(value)) {}
Extended::Extended(int value) : Extended(fromInt(value)) {}

Extended::operator double() const {
  const bool sign = signOf(*this);
  const uint64_t signBit = sign ? uint64_t{1} << 63 : 0;
  if (isUnsupported(*this)) return std::bit_cast<double>(kDefaultDoubleNaN);
  if (isNaN(*this)) {
    return std::bit_cast<double>(signBit | (uint64_t{0x7FF} << 52) | (uint64_t{1} << 51) |
                                 ((significand_ >> 11) & ((uint64_t{1} << 52) - 1)));
  }
  if (isInfinity(*this)) return std::bit_cast<double>(signBit | (uint64_t{0x7FF} << 52));
  if (isZero(*this)) return std::bit_cast<double>(signBit);

  const Unpacked u = unpack(*this);
  int exponent = u.exponent - kBias + 1023;
  if (exponent >= 0x7FF) return std::bit_cast<double>(signBit | (uint64_t{0x7FF} << 52));
  uint64_t significand = u.significand, extra = 0;
  if (exponent <= 0) {
    // Subnormal: the significand keeps 53 - (1 - exponent) bits.
    shiftRightJamming(significand, extra, 1 - exponent);
    exponent = 0;
  }
  // Round the 64 bits to the top 53.
  const uint64_t kept = significand >> 11;
  const uint64_t dropped = significand << 53;
  const uint64_t below = dropped | (extra != 0);
  const uint64_t rounded = kept + (roundsUp(kept, below) ? 1 : 0);
  // A carry out of the 53 bits moves into the exponent field by itself.
  const uint64_t exponentField = exponent == 0 ? 0 : static_cast<uint64_t>(exponent - 1);
  const uint64_t bits = (exponentField << 52) + rounded;
  if ((bits >> 52) >= 0x7FF) return std::bit_cast<double>(signBit | (uint64_t{0x7FF} << 52));
  return std::bit_cast<double>(signBit | bits);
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

Extended operator+(Extended a, Extended b) { return add(a, b); }

Extended operator-(Extended a, Extended b) {
  // The sign of a NaN is not the subtraction's to change.
  return add(a, isNaN(b) || isUnsupported(b) ? b : negated(b));
}

Extended operator*(Extended a, Extended b) {
  if (isUnsupported(a) || isUnsupported(b)) return defaultNaN();
  if (isNaN(a) || isNaN(b)) return propagateNaN(a, b);
  const bool sign = signOf(a) != signOf(b);
  if (isInfinity(a) || isInfinity(b)) {
    return isZero(a) || isZero(b) ? defaultNaN() : infinity(sign);
  }
  if (isZero(a) || isZero(b)) return zero(sign);
  const Unpacked ua = unpack(a), ub = unpack(b);
  Wide product = multiplyWide(ua.significand, ub.significand);
  int exponent = ua.exponent + ub.exponent - kBias + 1;
  if ((product.high & kIntegerBit) == 0) {
    product = {(product.high << 1) | (product.low >> 63), product.low << 1};
    --exponent;
  }
  return roundAndPack(sign, exponent, product.high, product.low);
}

Extended operator/(Extended a, Extended b) {
  if (isUnsupported(a) || isUnsupported(b)) return defaultNaN();
  if (isNaN(a) || isNaN(b)) return propagateNaN(a, b);
  const bool sign = signOf(a) != signOf(b);
  if (isInfinity(a)) return isInfinity(b) ? defaultNaN() : infinity(sign);
  if (isInfinity(b)) return zero(sign);
  if (isZero(b)) return isZero(a) ? defaultNaN() : infinity(sign);
  if (isZero(a)) return zero(sign);
  const Unpacked ua = unpack(a), ub = unpack(b);
  // The quotient of the significands, scaled to carry its integer bit at
  // bit 63, and the remainder that decides the rounding.
  const bool atLeastOne = ua.significand >= ub.significand;
  const int exponent = ua.exponent - ub.exponent + kBias - (atLeastOne ? 0 : 1);
  uint64_t remainder;
  const uint64_t quotient =
      atLeastOne ? divideWide(ua.significand >> 1, ua.significand << 63, ub.significand, remainder)
                 : divideWide(ua.significand, 0, ub.significand, remainder);
  // The first bit below the quotient is set when twice the remainder reaches
  // the divisor; whatever is left after that makes the rest nonzero.
  const uint64_t toHalf = ub.significand - remainder;
  const bool half = remainder >= toHalf;
  const bool rest = half ? remainder != toHalf : remainder != 0;
  return roundAndPack(sign, exponent, quotient, (half ? kIntegerBit : 0) | (rest ? 1 : 0));
}

Extended sqrt(Extended a) {
  if (isUnsupported(a)) return defaultNaN();
  if (isNaN(a)) return quieted(a);
  if (isZero(a)) return a;
  if (signOf(a)) return defaultNaN();
  if (isInfinity(a)) return a;
  const Unpacked u = unpack(a);
  // With an even power of two the root's significand is that of
  // significand * 2^63, with an odd one that of significand * 2^64.
  const int power = u.exponent - kBias;
  const bool even = (power & 1) == 0;
  const uint64_t high = even ? u.significand >> 1 : u.significand;
  const uint64_t low = even ? u.significand << 63 : 0;

  // Newton's iteration from above, started from the root of the top half.
  const uint64_t top = squareRootFloor(high);
  uint64_t root = top == 0xFFFFFFFF ? ~uint64_t{0} : (top + 1) << 32;
  for (;;) {
    // A top half reaching the estimate means the estimate is below the
    // root's value, so it is the root.
    if (high >= root) break;
    uint64_t unused;
    const uint64_t quotient = divideWide(high, low, root, unused);
    const uint64_t next = (root >> 1) + (quotient >> 1) + (root & quotient & 1);
    if (next >= root) break;
    root = next;
  }
  // The root is never a tie: it rounds up when the remainder exceeds it.
  const Wide remainder = subtractWide({high, low}, multiplyWide(root, root));
  const bool up = remainder.high != 0 || remainder.low > root;
  const bool exact = remainder.high == 0 && remainder.low == 0;
  return roundAndPack(false, (power >> 1) + kBias, root,
                      up ? kIntegerBit | 1 : (exact ? 0 : 1));
}
