#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/navigation/NavigationFixture.h"
#include "support/Files.h"

namespace rb::test {
namespace {

// A yard with a wall across the middle and a crate; `wallX` moves the wall, `settings` is the
// scene's settings object.
std::string Yard(float wallX = 0, const std::string& settings = "{}") {
  return R"({"settings": )" + settings + R"(, "objects": [
      {"name": "Ground", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "size": [24, 1, 24]}]},
      {"name": "Wall", "position": [)" +
         std::to_string(wallX) + R"(, 1.5, 0],
       "components": [{"type": "BoxCollider", "size": [1, 3, 10]}]},
      {"name": "Crate", "position": [5, 0.5, 5],
       "components": [{"type": "BoxCollider", "size": [2, 1, 2]}]}]})";
}

class NavMeshBakeTest : public NavigationFixture {
 protected:
  void SetUpYard(const std::string& yard = Yard()) {
    ResetWithAssets({{"scenes/Yard.json", yard}});
  }
  std::filesystem::path BakeFile() { return Navigation::BakePath(engine(), "Yard"); }
  // Builds the yard as it is and bakes it.
  void Bake() {
    ASSERT_TRUE(engine().LoadSceneNow("Yard"));
    ASSERT_FALSE(nav().MeshWasBaked());
    std::string error;
    ASSERT_TRUE(nav().WriteBake(BakeFile(), error)) << error;
  }
  std::string ReadBakeFile() {
    std::ifstream in(BakeFile(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void WriteBakeFile(const std::string& bytes) {
    std::ofstream(BakeFile(), std::ios::binary | std::ios::trunc) << bytes;
  }
  // Paths between a few pairs of points: round the wall, past the crate, across open floor.
  std::vector<std::vector<Vec3>> Paths() {
    const std::pair<Vec3, Vec3> pairs[] = {
        {{-6, 0, 0}, {6, 0, 0}}, {{2, 0, 8}, {8, 0, 2}}, {{-9, 0, -9}, {9, 0, 9}}};
    std::vector<std::vector<Vec3>> out;
    for (const auto& [from, to] : pairs) {
      out.emplace_back();
      nav().FindPath(from, to, out.back());
    }
    return out;
  }
};

TEST_F(NavMeshBakeTest, ABakedMeshLoadsSilentlyAndWalksLikeTheBuiltOne) {
  SetUpYard();
  Bake();
  const std::vector<std::vector<Vec3>> built = Paths();
  const int polygons = nav().PolygonCount();
  logLines().Clear();

  ASSERT_TRUE(engine().LoadSceneNow("Yard"));
  EXPECT_TRUE(nav().MeshWasBaked());
  EXPECT_EQ(nav().LastBakeState(), Navigation::BakeState::Current);
  EXPECT_TRUE(logLines().Lines().empty());
  EXPECT_EQ(nav().PolygonCount(), polygons);
  EXPECT_EQ(Paths(), built);
  ASSERT_GE(built[0].size(), 3u);  // the first one does go round the wall

  // Baking the same level again gives the same bytes: the committed files only change when
  // the level does.
  const std::string first = ReadBakeFile();
  std::string error;
  ASSERT_TRUE(nav().WriteBake(BakeFile(), error)) << error;
  EXPECT_EQ(ReadBakeFile(), first);
}

TEST_F(NavMeshBakeTest, AStaleBakeIsOneLineAndARebuildOfTheLevelAsItIsNow) {
  struct Case {
    const char* name;
    std::string changed;
  };
  const Case cases[] = {
      {"wall moved", Yard(-4)},
      {"agent radius changed", Yard(0, R"({"agentRadius": 0.6})")},
      {"cell size changed", Yard(0, R"({"cellSize": 0.25})")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUpYard();
    Bake();
    WriteFiles(tempDir() / "assets", {{"scenes/Yard.json", c.changed}});
    logLines().Clear();
    ASSERT_TRUE(engine().LoadSceneNow("Yard"));
    EXPECT_FALSE(nav().MeshWasBaked());
    EXPECT_EQ(nav().LastBakeState(), Navigation::BakeState::Stale);
    ASSERT_EQ(logLines().Lines().size(), 1u);
    EXPECT_EQ(logLines().Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(logLines().Lines()[0].text, "Navigation: baked navmesh " + BakeFile().string() +
                                              " is out of date; built it anew");
    // The mesh is the new level's: the same as a build without any baked file.
    const std::vector<std::vector<Vec3>> fromStale = Paths();
    std::filesystem::remove(BakeFile());
    ASSERT_TRUE(engine().LoadSceneNow("Yard"));
    EXPECT_EQ(Paths(), fromStale);
  }
}

TEST_F(NavMeshBakeTest, ACorruptBakeIsOneErrorLineAndARebuild) {
  SetUpYard();
  Bake();
  const std::string good = ReadBakeFile();
  const std::vector<std::vector<Vec3>> built = Paths();
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  };
  std::string flipped = good;
  flipped[flipped.size() / 2] ^= 0x40;
  std::string badCount = good;
  badCount[8 + 4 + 8 + 12 + 8] ^= 0x7f;  // the tile limit; the checksum left as it was
  const Case cases[] = {
      {"empty", "", "not a navmesh file"},
      {"not one", "hello, navmesh", "not a navmesh file"},
      {"cut short", good.substr(0, good.size() / 3), "checksum mismatch"},
      {"a byte flipped inside a tile", flipped, "checksum mismatch"},
      {"header changed", badCount, "checksum mismatch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBakeFile(c.bytes);
    logLines().Clear();
    ASSERT_TRUE(engine().LoadSceneNow("Yard"));
    EXPECT_FALSE(nav().MeshWasBaked());
    EXPECT_EQ(nav().LastBakeState(), Navigation::BakeState::Corrupt);
    ASSERT_EQ(logLines().Lines().size(), 1u);
    EXPECT_EQ(logLines().Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(logLines().Lines()[0].text, "Navigation: baked navmesh " + BakeFile().string() +
                                              " is corrupt (" + c.why + "); built it anew");
    EXPECT_EQ(Paths(), built);
  }
}

}  // namespace
}  // namespace rb::test
