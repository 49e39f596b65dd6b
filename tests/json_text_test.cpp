// The page's data as JSON: no text, whatever it holds, can end the script
// element that holds the data or be read as markup.
#include "json_text.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonText, EscapesWhatCouldEndTheScriptOrTheString) {
  const struct {
    const char* text;
    const char* json;
  } cases[] = {
      {"Star1: 0.00529", "\"Star1: 0.00529\""},
      {"</script><script>alert(1)</script>",
       "\"\\u003c/script\\u003e\\u003cscript\\u003ealert(1)\\u003c/script\\u003e\""},
      {"<!-- & -->", "\"\\u003c!-- \\u0026 --\\u003e\""},
      {"say \"hi\" \\ bye", "\"say \\\"hi\\\" \\\\ bye\""},
      {"line\nend\ttab\x1b\x7f", "\"line\\u000aend\\u0009tab\\u001b\\u007f\""},
      {"\xe2\x80\xa8 and \xe2\x80\xa9", "\"\\u2028 and \\u2029\""},
      {"caf\xc3\xa9 \xe2\x80\x93", "\"caf\xc3\xa9 \xe2\x80\x93\""},
  };
  for (const auto& c : cases) EXPECT_EQ(jsonString(c.text), c.json) << c.text;
  EXPECT_EQ(jsonStrings({"a", "<"}), "[\"a\",\"\\u003c\"]");
  EXPECT_EQ(jsonArray({}), "[]");
}

}  // namespace
