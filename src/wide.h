// Unsigned 128-bit integers as two 64-bit words, for the integer arithmetic
// of the extended format and of the number notation: the full product of
// two words or its high word, sums and differences modulo 2^128, and the
// exact division of two words by one (wide.cpp).
#pragma once

#include <cstdint>

struct Wide {
  std::uint64_t high, low;
};

// The product in 32-bit halves, for compilers without 128-bit integers;
// multiplyWide takes those where the compiler has them, and must agree.
inline Wide multiplyWidePortable(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t aHigh = a >> 32, aLow = a & 0xFFFFFFFF;
  const std::uint64_t bHigh = b >> 32, bLow = b & 0xFFFFFFFF;
  const std::uint64_t lowLow = aLow * bLow;
  const std::uint64_t lowHigh = aLow * bHigh;
  const std::uint64_t highLow = aHigh * bLow;
  const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFF) + (highLow & 0xFFFFFFFF);
  return {aHigh * bHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
          (middle << 32) | (lowLow & 0xFFFFFFFF)};
}

[[gnu::always_inline]] inline Wide multiplyWide(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  __extension__ using Product = unsigned __int128;
  const Product product = Product{a} * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
  return multiplyWidePortable(a, b);
#endif
}

inline std::uint64_t multiplyHigh(std::uint64_t a, std::uint64_t b) {
  return multiplyWide(a, b).high;
}

inline Wide addWide(Wide a, Wide b) {
  return {a.high + b.high + (a.low + b.low < a.low), a.low + b.low};
}

inline Wide subtractWide(Wide a, Wide b) {
  return {a.high - b.high - (a.low < b.low), a.low - b.low};
}

// floor((2^128 - 1) / divisor) - 2^64 for a divisor with its top bit set,
// without a division: Moller and Granlund's reciprocal.
std::uint64_t reciprocal(std::uint64_t divisor);

// high:low divided by divisor, which has its top bit set and exceeds high, so
// that the quotient fits 64 bits; the remainder goes to remainder.
std::uint64_t divideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                         std::uint64_t& remainder);
