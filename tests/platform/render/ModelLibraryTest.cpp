/*
 * Checks that the library finds models by name, keeps what it loaded and reports a failure a
 * single time. One test uses an in-memory sample file; the other walks through the game's own
 * models and inspects the player's skeleton, clips and size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Model.h"
#include "platform/render/Pose.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/SampleGlb.h"
#include "support/EngineFixture.h"
#include "support/LogChecks.h"

namespace rb::test {
namespace {

class ModelLibraryTest : public EngineTest {
 protected:
  ~ModelLibraryTest() override { ShutDown(); }
  RenderAssets& library() { return engine().Get<RenderAssets>(); }
};

TEST_F(ModelLibraryTest, LoadsOncePerNameAndReportsAFailureOnce) {
  ResetWithAssets({{"models/Tiny.glb", SampleGlb().glb.Bytes()}});
  std::string error;
  const Model* first = library().FindModel("Tiny", error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(first->name(), "Tiny");
  // The same pointer shows that the second lookup did not build another model.
  EXPECT_EQ(library().FindModel("Tiny", error), first);

  std::string again;
  EXPECT_EQ(library().FindModel("Missing", error), nullptr);
  EXPECT_EQ(library().FindModel("Missing", again), nullptr);
  EXPECT_EQ(error, again);
  EXPECT_NE(error.find("models/Missing.glb"), std::string::npos) << error;
  // Two failed lookups but one logged error: the repeat returns the stored text without logging
  // again.
  EXPECT_EQ(ErrorCount(logLines()), 1);
  EXPECT_EQ(library().FindModel("../scenes/Menu", error), nullptr);  // stays in its folder
}

// The game's own models: every one loads, and the characters come out facing +Z with their
// right arm on the engine's right (+X), which only holds if the mirror happened.
TEST_F(ModelLibraryTest, ShippedModelsLoadInEngineSpace) {
  const std::vector<std::string> names = library().ModelFileNames();
  // With no files there is nothing to judge, so the test is skipped and not failed.
  if (names.empty()) GTEST_SKIP() << "no models in assets/models yet";
  for (const std::string& name : names) {
    std::string error;
    EXPECT_NE(library().FindModel(name, error), nullptr) << error;
  }
  std::string error;
  const Model* player = library().FindModel("Player", error);
  ASSERT_NE(player, nullptr) << error;
  const int arm = player->FindNode("ArmR");
  ASSERT_GE(arm, 0);
  std::vector<Mat4> modelSpace;
  ModelSpaceMatrices(*player, RestPose(*player), modelSpace);
  // Column 3 holds the joint's position in model space, with the parents' transforms already
  // applied.
  EXPECT_GT(modelSpace[static_cast<std::size_t>(arm)][3].x, 0.0f);
  EXPECT_GE(player->FindNode("HandR"), 0);
  for (const char* clip : {"Idle", "Walk", "Run", "Attack", "Death"})
    EXPECT_NE(player->FindClip(clip), nullptr) << clip;
  EXPECT_GT(player->boundsMax().y, 1.0f);  // about a person tall
}

}  // namespace
}  // namespace rb::test
