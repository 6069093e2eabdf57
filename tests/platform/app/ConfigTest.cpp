/*
 * Checks that a flat JSON file and a map of overrides combine into one set of named values, which
 * typed getters then convert or replace with a fallback. Tests write JSON to a temporary file,
 * build a Config from it and read values back, while a captured log shows whether loading
 * complained. An absent file is silent; a broken one logs a single error and contributes no
 * values, yet overrides hold in both cases.
 */
#include "platform/app/Config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/log/Log.h"
#include "support/TempDir.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

class ConfigTest : public ::testing::Test {
 protected:
  ConfigTest() { m_log.AddSink(&m_lines); }
  ~ConfigTest() override { m_log.RemoveSink(&m_lines); }

  fs::path Write(const std::string& text) {
    fs::path file = m_dir.path() / "game.json";
    // The stream is a temporary that closes at the end of this statement, so the text is written
    // out before Config opens the file.
    std::ofstream(file) << text;
    return file;
  }

  test::TempDir m_dir;
  Log m_log;
  CaptureSink m_lines;
};

TEST_F(ConfigTest, ReadsStringsNumbersAndBools) {
  Config c(Write(R"({"title": "Rescue Brawl", "lives": 3, "speed": 2.5, "ads": true, "whole": 4.0})"), {},
           m_log);
  EXPECT_EQ(c.Get("title"), "Rescue Brawl");
  EXPECT_EQ(c.GetInt("lives"), 3);
  EXPECT_FLOAT_EQ(c.GetFloat("speed"), 2.5f);
  EXPECT_FLOAT_EQ(c.GetFloat("lives"), 3.0f);
  EXPECT_TRUE(c.GetBool("ads"));
  EXPECT_EQ(c.Get("ads"), "true");
  EXPECT_EQ(c.GetInt("whole"), 4);
  EXPECT_TRUE(c.Has("speed"));
  EXPECT_FALSE(c.Has("missing"));
  EXPECT_EQ(c.Get("missing"), "");
  EXPECT_TRUE(m_lines.Lines().empty());
}

TEST_F(ConfigTest, NumbersThatDoNotParseGiveTheFallback) {
  // 2.5 is no whole number, 1e40 fits a double but exceeds the largest float (about 3.4e38), and
  // 3px has characters left over after the digit.
  Config c(Write(R"({"title": "x", "half": 2.5, "big": 1e40})"), {{"blank", ""}, {"tail", "3px"}}, m_log);
  for (const char* name : {"title", "half", "blank", "tail", "missing"})
    EXPECT_EQ(c.GetInt(name, -1), -1) << name;
  for (const char* name : {"title", "big", "blank", "tail", "missing"})
    EXPECT_EQ(c.GetFloat(name, -1), -1) << name;
  EXPECT_FALSE(c.GetBool("title", false));
}

TEST_F(ConfigTest, OverridesReplaceAndAddValues) {
  Config c(Write(R"({"lives": 3, "mode": "release"})"), {{"lives", "9"}, {"cheats", "1"}}, m_log);
  EXPECT_EQ(c.GetInt("lives"), 9);
  EXPECT_EQ(c.Get("mode"), "release");
  EXPECT_TRUE(c.GetBool("cheats"));
}

TEST_F(ConfigTest, MissingFileIsAnEmptyConfigWithoutComplaint) {
  Config c(m_dir.path() / "absent.json", {{"lives", "2"}}, m_log);
  EXPECT_EQ(c.Values().size(), 1u);
  EXPECT_EQ(c.GetInt("lives"), 2);
  EXPECT_TRUE(m_lines.Lines().empty());
}

TEST_F(ConfigTest, BrokenFileGivesOneLineNamingFileAndPositionAndAnEmptyConfig) {
  const struct {
    const char* what;
    const char* text;
    const char* expected;
  } cases[] = {
      {"syntax", "{\n  \"lives\": 3,\n  \"mode\": }\n", "game.json: line 3, column 11"},
      {"not an object", "[1, 2]", "game.json: line 1, column 1"},
      {"nested value", R"({"lives": 3, "levels": {"a": 1}})", "\"levels\""},
      {"number beyond a double", "{\"lives\": 3,\n \"speed\": 1e400}",
       "game.json: line 2, column 11: at /speed: number overflow parsing '1e400'"},
  };
  for (const auto& k : cases) {
    m_lines.Clear();
    Config c(Write(k.text), {{"cheats", "1"}}, m_log);
    ASSERT_EQ(m_lines.Lines().size(), 1u) << k.what;
    EXPECT_EQ(m_lines.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(m_lines.Lines()[0].text.find(k.expected), std::string::npos) << m_lines.Lines()[0].text;
    // Three of the texts hold a valid lives entry ahead of the fault; it must not survive as part
    // of a half-loaded file.
    EXPECT_FALSE(c.Has("lives")) << k.what;
    EXPECT_TRUE(c.GetBool("cheats")) << "overrides still apply: " << k.what;
  }
}

}  // namespace
}  // namespace rb
