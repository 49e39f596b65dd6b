/*
 * Builds JSON as plain text from the inside out. Only jsonString escapes; the array, object and
 * member functions just add punctuation around values, so raw text has to go through jsonString or
 * jsonStrings first.
 */
#include "json_text.h"

#include <cstdio>

namespace {

std::string unicodeEscape(unsigned code) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
  return escaped;
}

}  // namespace

std::string jsonString(std::string_view text) {
  std::string json = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    // As a signed char, a UTF-8 byte from 0x80 up would be negative and pass for a control
    // character below.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F || c == '<' || c == '>' || c == '&') {
      json += unicodeEscape(c);
    } else if (c == 0xE2 && text.substr(i + 1, 1) == "\x80" && i + 2 < text.size() &&
               (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
      json += unicodeEscape(text[i + 2] == '\xA8' ? 0x2028 : 0x2029);
      // The character takes three bytes, E2 80 A8 or E2 80 A9; the loop's own increment passes the
      // third.
      i += 2;
    } else {
      json += static_cast<char>(c);
    }
  }
  return json + "\"";
}

namespace {

std::string joined(char open, const std::vector<std::string>& items, char close) {
  std::string json(1, open);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) json += ',';
    json += items[i];
  }
  return json + close;
}

}  // namespace

std::string jsonArray(const std::vector<std::string>& items) { return joined('[', items, ']'); }

std::string jsonObject(const std::vector<std::string>& members) {
  return joined('{', members, '}');
}

std::string jsonMember(std::string_view name, const std::string& value) {
  return jsonString(name) + ":" + value;
}

std::string jsonStrings(const std::vector<std::string>& texts) {
  std::vector<std::string> items;
  items.reserve(texts.size());
  for (const std::string& text : texts) items.push_back(jsonString(text));
  return jsonArray(items);
}
