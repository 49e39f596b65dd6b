/*
 * Both functions copy their text byte by byte and share appendEscaped; they differ in which bytes
 * they escape and in whether they cut.
 */
#include "shown_text.h"

#include <cstdio>

namespace {

constexpr std::size_t kLongestValue = 24;

// Without the cast a negative char would be sign-extended and print as eight digits, not two.
void appendEscaped(std::string& text, char c) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
  text += escaped;
}

}  // namespace

std::string shownValue(std::string_view value) {
  std::string text;
  for (const char c : value.substr(0, kLongestValue)) {
    if (c >= ' ' && c <= '~') {
      text += c;
    } else {
      appendEscaped(text, c);
    }
  }
  return value.size() > kLongestValue ? text + "..." : text;
}

// Bytes from 0x80 up pass unchanged, which keeps UTF-8 names readable.
std::string shownLine(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      appendEscaped(shown, c);
    } else {
      shown += c;
    }
  }
  return shown;
}
