/*
 * Writes JSON to a temporary file, reads it as the sandbox advert settings and checks the
 * behaviour found for each id. An id with no entry gets its network's default. A broken file must
 * log one error and still give a usable config.
 */
#include "platform/ads/SandboxAdConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace rb::test {
namespace {

class SandboxAdConfigTest : public EngineTest {
 protected:
  SandboxAdConfig ReadText(const std::string& text) {
    const auto file = tempDir() / "ads.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Read opens it.
    std::ofstream(file) << text;
    return SandboxAdConfig::Read(file, engine().log());
  }
};

TEST_F(SandboxAdConfigTest, EntriesStartFromTheDefaultWhereverItIsWritten) {
  const SandboxAdConfig config = ReadText(R"({
    "placementNetwork": {
      "placements": { "P": { "fill": false } },
      "default": { "loadDelay": 2, "show": "skip", "skipAfter": 1 },
      "initSucceeds": false
    },
    "unitNetwork": { "adUnits": { "U": { "rewardType": "gems", "rewardAmount": 3, "paidValue": 7 } } }
  })");
  EXPECT_TRUE(logLines().Lines().empty());
  const SandboxAdBehaviour& p = config.placement.For("P");
  // P sets only fill; the delay of 2 and the skip come from the default, although that is written
  // after P in the text.
  EXPECT_FALSE(p.fill);
  EXPECT_EQ(p.loadDelay, 2);
  EXPECT_EQ(p.show, SandboxShowOutcome::Skip);
  EXPECT_EQ(config.placement.For("other").loadDelay, 2);
  EXPECT_FALSE(config.placement.initSucceeds);
  EXPECT_EQ(config.unit.For("U").rewardType, "gems");
  EXPECT_EQ(config.unit.For("U").paidValue, 7);
  // The unit network has no default entry here, so an unlisted id keeps the built-in reward type.
  EXPECT_EQ(config.unit.For("other").rewardType, "coins");
}

TEST_F(SandboxAdConfigTest, BrokenFileGivesOneLineAndTheDefaults) {
  struct Case {
    const char* text;
    const char* line;
  };
  const std::vector<Case> cases = {
      {R"({"placementNetwork": {"default": {"lenght": 3}}})",
       "placementNetwork.default: unknown field \"lenght\""},
      {R"({"unitNetwork": {"default": {"loadDelay": -1}}})",
       "unitNetwork.default.loadDelay must be a number of seconds, 0 or more"},
      {R"({"placementNetwork": {"placements": {"P": {"show": "Complete"}}}})",
       "placementNetwork.placements.P.show must be \"complete\", \"skip\", \"fail\" or "
       "\"unknown\""},
      {R"({"placementNetwork": )", "line 1, column 22"},
  };
  // The last text is cut off after 21 characters, so its error points at column 22, just past the
  // end.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    logLines().Clear();
    const SandboxAdConfig config = ReadText(c.text);
    ASSERT_EQ(logLines().Lines().size(), 1u);
    EXPECT_EQ(logLines().Lines()[0].level, LogLevel::Error);
    EXPECT_NE(logLines().Lines()[0].text.find(c.line), std::string::npos)
        << logLines().Lines()[0].text;
    EXPECT_NE(logLines().Lines()[0].text.find("ads.json"), std::string::npos);
    // Nothing from a broken file is used: even the case that names P gives the built-in outcome.
    EXPECT_EQ(config.placement.For("P").show, SandboxShowOutcome::Complete);
    EXPECT_EQ(config.unit.defaults.loadDelay, SandboxAdBehaviour{}.loadDelay);
  }
}

TEST_F(SandboxAdConfigTest, ShippedFileIsValid) {
  const SandboxAdConfig config =
      SandboxAdConfig::Read(engine().options().assetsDir / "config" / "ads.json", engine().log());
  // A broken file would also yield a config, so the empty log is what shows that this one was
  // accepted.
  EXPECT_TRUE(logLines().Lines().empty());
  EXPECT_TRUE(config.placement.For("Android_Interstitial").fill);
  EXPECT_TRUE(config.placement.For("Android_Rewarded").rewarded);
}

}  // namespace
}  // namespace rb::test
