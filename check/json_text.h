// JSON for the report page's data, which stands inside the page's script
// element: every string is escaped so that no text, whatever it holds, can
// close that element or be read as markup. Besides the quote, the
// backslash and the control characters, <, > and & are written as \u
// escapes, as are U+2028 and U+2029, which old scripts read as line ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// text as a JSON string, quotes included; text is UTF-8.
std::string jsonString(std::string_view text);

// A JSON array of items that are JSON already.
std::string jsonArray(const std::vector<std::string>& items);

// A JSON object of members, each "NAME":VALUE as jsonMember makes it.
std::string jsonObject(const std::vector<std::string>& members);
std::string jsonMember(std::string_view name, const std::string& value);

// A JSON array of strings.
std::string jsonStrings(const std::vector<std::string>& texts);
