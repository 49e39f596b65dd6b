#include "wide.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

// Where the compiler has 128-bit integers, the products of both kinds agree,
// so the portable one is proven for compilers that lack them.
TEST(Wide, PortableProductAgreesWithTheCompilers) {
  std::mt19937_64 random(11);
  const std::uint64_t edges[] = {
      0, 1, 0xFFFFFFFF, 0x100000000, ~std::uint64_t{0}, std::uint64_t{1} << 63};
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t a = i < 36 ? edges[i / 6] : random();
    const std::uint64_t b = i < 36 ? edges[i % 6] : random() >> (random() % 64);
    const Wide portable = multiplyWidePortable(a, b);
    const Wide product = multiplyWide(a, b);
    ASSERT_EQ(portable.high, product.high) << a << " * " << b;
    ASSERT_EQ(portable.low, product.low) << a << " * " << b;
    ASSERT_EQ(product.low, a * b);
  }
}

}  // namespace
