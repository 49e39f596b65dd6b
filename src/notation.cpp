#include "notation.h"

#include <algorithm>
#include <charconv>

int exponentDigitsFor(const char* printfExponentDigits) {
  if (printfExponentDigits != nullptr) {
    const char first = printfExponentDigits[0];
    if (first == '0' || first == '1' || first == '2') return 2;
  }
  return 3;
}

std::size_t formatNumber(double value, int exponentDigits, char* out) {
  // std::to_chars writes the exponent in at least two digits; with those the
  // widest text is one character short of kMaxNumberLength, so it always fits
  // and the widened exponent fits too.
  const auto result =
      std::to_chars(out, out + kMaxNumberLength, value, std::chars_format::general, 6);
  char* end = result.ptr;
  char* const e = std::find(out, end, 'e');
  if (e == end) return static_cast<std::size_t>(end - out);

  char* const digits = e + 2;  // past the exponent's sign
  const auto missing = exponentDigits - (end - digits);
  if (missing > 0) {
    std::copy_backward(digits, end, end + missing);
    std::fill(digits, digits + missing, '0');
    end += missing;
  }
  return static_cast<std::size_t>(end - out);
}
