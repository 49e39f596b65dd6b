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
// The common case of each operation, normal operands with a normal result,
// is inline (extended_inline.h); extended.cpp has everything else. The
// division keeps its last divisor's reciprocal for the next division, so
// the format is for one thread at a time.
#pragma once

#include <cstdint>

class Extended;

namespace extended_detail {
// The fields of a value as it holds them.
struct Fields {
  bool sign;
  int exponent;
  std::uint64_t significand;
};
inline Extended pack(bool sign, int exponent, std::uint64_t significand);
inline Fields fieldsOf(Extended a);
}  // namespace extended_detail

class Extended {
 public:
  inline explicit Extended(double value);
  explicit Extended(int value);

  inline operator double() const;
  int truncated() const;

  // The encoding: bit 15 of signExponent is the sign, bits 14 to 0 the
  // biased exponent; bit 63 of the significand is the integer bit.
  inline static Extended fromBits(std::uint16_t signExponent, std::uint64_t significand);
  std::uint16_t signExponent() const {
    return static_cast<std::uint16_t>((sign_ ? 0x8000 : 0) | exponent());
  }
  std::uint64_t significand() const { return significand_; }

  // The encoding's fields apart, as the arithmetic works on them; the
  // exponent is the biased one, from 0 to 0x7FFF.
  bool sign() const { return sign_; }
  int exponent() const { return exponent_ & 0x7FFF; }

  // An exponent from 1 to 0x7FFE and the integer bit set, in one test.
  inline bool isNormal() const;

 private:
  // The arithmetic's results are never unsupported encodings, and it reads
  // the fields as they are held.
  friend Extended extended_detail::pack(bool sign, int exponent, std::uint64_t significand);
  friend extended_detail::Fields extended_detail::fieldsOf(Extended a);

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

inline Extended operator+(Extended a, Extended b);
inline Extended operator-(Extended a, Extended b);
inline Extended operator*(Extended a, Extended b);
inline Extended operator/(Extended a, Extended b);
inline Extended sqrt(Extended a);

inline Extended operator+(Extended a, double b);
inline Extended operator-(Extended a, double b);
inline Extended operator*(Extended a, double b);
inline Extended operator/(Extended a, double b);
inline Extended operator+(double a, Extended b);
inline Extended operator-(double a, Extended b);
inline Extended operator*(double a, Extended b);
inline Extended operator/(double a, Extended b);

#include "extended_inline.h"
