/*
 * Passes JSON text and files to ParseJsonText and ReadJsonFile and checks what they accept and the
 * exact error line they leave on refusal. Text cases go in as strings under the name in.json,
 * while the file cases use a temporary folder on disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/json/JsonFile.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace rb {
namespace {

// Puts depth copies of open before inner and as many of close after it, so depth 2 with brackets
// around 1 gives [[1]].
std::string Nested(int depth, const std::string& open, const std::string& inner,
                   const std::string& close) {
  std::string out;
  for (int i = 0; i < depth; ++i) out += open;
  out += inner;
  for (int i = 0; i < depth; ++i) out += close;
  return out;
}

struct Refused {
  const char* what;
  std::string text;
  std::string error;  // the whole line after "in.json: "
};

TEST(JsonFileTest, BadTextIsOneLineWithFileAndPosition) {
  // Columns count from 1. Each {"a": opening takes five characters, so 100 levels fill columns 1
  // to 500 and the 101st brace sits at 501. In the paths, a / inside a key is written ~1 and a ~
  // is written ~0.
  const Refused cases[] = {
      {"number beyond a double", "{\"a\": [1,\n 1e400]}",
       "line 2, column 2: at /a/1: number overflow parsing '1e400' (out of range)"},
      {"negative number beyond a double", "{\"x/y\": {\"b~\": -1e999}}",
       "line 1, column 16: at /x~1y/b~0: number overflow parsing '-1e999' (out of range)"},
      {"number beyond a double at the top", "1e400",
       "line 1, column 1: at /: number overflow parsing '1e400' (out of range)"},
      {"arrays nested too deep", Nested(100000, "[", "", "]"),
       "line 1, column 101: nested deeper than 100 levels"},
      {"objects nested too deep", Nested(30000, "{\"a\":", "1", "}"),
       "line 1, column 501: nested deeper than 100 levels"},
      {"syntax", "{\n  \"a\": 1,\n}",
       "line 3, column 1: syntax error while parsing object key - "
       "unexpected '}'; expected string literal"},
  };
  for (const Refused& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseJsonText(c.text, "in.json", error)) << c.what;
    EXPECT_EQ(error, "in.json: " + c.error) << c.what;
  }
}

TEST(JsonFileTest, NestingUpToTheLimitAndBracketsInStringsAreRead) {
  std::string error;
  // The innermost string has a bracket after an escaped quote, so a depth count that took that
  // quote as the end of the string would pass the limit.
  auto deepest = ParseJsonText(Nested(kMaxJsonDepth, "[", "\"[[{\\\"[\"", "]"), "in.json", error);
  ASSERT_TRUE(deepest) << error;
  const nlohmann::json* inner = &*deepest;
  for (int i = 0; i < kMaxJsonDepth; ++i) inner = &(*inner)[0];
  EXPECT_EQ(*inner, "[[{\"[");

  auto doc = ParseJsonText(R"({"a": {"b": [1, 2.5, "x", null, true]}, "a": 3})", "in.json", error);
  ASSERT_TRUE(doc) << error;
  EXPECT_EQ(*doc, nlohmann::json::parse(R"({"a": 3})"));  // the later key wins, as before
}

TEST(JsonFileTest, FoldersAndHugeFilesAreRefusedUnread) {
  test::TempDir dir;
  std::string error;
  EXPECT_FALSE(ReadJsonFile(dir.path(), error));
  EXPECT_EQ(error, dir.path().string() + ": is a folder, not a file");

  const auto huge = dir.path() / "huge.json";
  // The content is a valid empty array two bytes over the limit, so only its size can get it
  // refused.
  test::WriteFile(huge, "[" + std::string(kMaxJsonFileBytes, ' ') + "]");
  EXPECT_FALSE(ReadJsonFile(huge, error));
  EXPECT_EQ(error, huge.string() + ": larger than 16777216 bytes");
}

}  // namespace
}  // namespace rb
