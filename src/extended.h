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
#pragma once

#include <cstdint>

class Extended {
 public:
  explicit Extended(double value);
  explicit Extended(int value);

  operator double() const;
  int truncated() const;

  friend Extended operator+(Extended a, Extended b);
  friend Extended operator-(Extended a, Extended b);
  friend Extended operator*(Extended a, Extended b);
  friend Extended operator/(Extended a, Extended b);
  friend Extended sqrt(Extended a);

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

inline Extended operator+(Extended a, double b) { return a + Extended(b); }
inline Extended operator-(Extended a, double b) { return a - Extended(b); }
inline Extended operator*(Extended a, double b) { return a * Extended(b); }
inline Extended operator/(Extended a, double b) { return a / Extended(b); }
inline Extended operator+(double a, Extended b) { return Extended(a) + b; }
inline Extended operator-(double a, Extended b) { return Extended(a) - b; }
inline Extended operator*(double a, Extended b) { return Extended(a) * b; }
inline Extended operator/(double a, Extended b) { return Extended(a) / b; }
