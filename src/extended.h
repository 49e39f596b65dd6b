// The 80-bit extended format in which every right-hand side of the
// simulation is evaluated: sign, 15-bit exponent, 64-bit significand.
//
// Contract:
//  - a double or an int converts to Extended exactly;
//  - +, -, *, / and sqrt are each rounded once, to nearest even at 64 bits;
//  - an Extended converts to double by one rounding to nearest even, the
//    rounding a store into a double field performs, which is why that
//    conversion is implicit;
//  - truncated() converts to int by truncation towards zero.
// An expression is evaluated in the format as soon as one operand of each
// operation is an Extended, so a formula starts from Extended operands.
#pragma once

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

 private:
  long double value_;
};

inline Extended operator+(Extended a, double b) { return a + Extended(b); }
inline Extended operator-(Extended a, double b) { return a - Extended(b); }
inline Extended operator*(Extended a, double b) { return a * Extended(b); }
inline Extended operator/(Extended a, double b) { return a / Extended(b); }
inline Extended operator+(double a, Extended b) { return Extended(a) + b; }
inline Extended operator-(double a, Extended b) { return Extended(a) - b; }
inline Extended operator*(double a, Extended b) { return Extended(a) * b; }
inline Extended operator/(double a, Extended b) { return Extended(a) / b; }
