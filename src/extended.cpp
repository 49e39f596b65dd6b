#include "extended.h"

#include <cmath>
#include <limits>

// This build evaluates the format with the compiler's long double, which is
// the format itself only where it carries a 64-bit significand.
static_assert(std::numeric_limits<long double>::digits == 64,
              "twostars evaluates in the 80-bit extended format, but this compiler's long double "
              "does not have a 64-bit significand");

Extended::Extended(double value) : value_(value) {}
Extended::Extended(int value) : value_(value) {}

Extended::operator double() const { return static_cast<double>(value_); }
int Extended::truncated() const { return static_cast<int>(value_); }

Extended operator+(Extended a, Extended b) {
  a.value_ += b.value_;
  return a;
}

Extended operator-(Extended a, Extended b) {
  a.value_ -= b.value_;
  return a;
}

Extended operator*(Extended a, Extended b) {
  a.value_ *= b.value_;
  return a;
}

Extended operator/(Extended a, Extended b) {
  a.value_ /= b.value_;
  return a;
}

Extended sqrt(Extended a) {
  a.value_ = std::sqrt(a.value_);
  return a;
}
