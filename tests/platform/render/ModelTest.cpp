/*
 * Checks the conversion of binary glTF data into the engine's model, both for a valid sample and
 * for damaged variants of it. The first test follows the flip of the x axis through nodes,
 * vertices, winding, bounds and animation keys, comparing each with the sample's original values.
 * The second edits the sample's JSON or bytes and expects no model and a one-line error that
 * starts with the file's path.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/render/Model.h"
#include "platform/render/Pose.h"
#include "platform/render/SampleGlb.h"
#include "platform/render/TinyGlb.h"
#include "support/MathMatchers.h"

namespace rb::test {
namespace {

// glTF's right-handed space to the engine's: the mirror the loader must apply.
Vec3 Mirror(Vec3 v) { return {-v.x, v.y, v.z}; }

std::vector<unsigned char> AsBytes(const std::string& s) { return {s.begin(), s.end()}; }

// The path given here is used for messages, and the parser works on the bytes alone, so no file is
// needed.
std::unique_ptr<Model> Parse(const TinyGlb& glb, std::string& error) {
  return Model::FromGlb(AsBytes(glb.Bytes()), "Tiny", "models/Tiny.glb", error);
}

TEST(ModelTest, MirrorsXOnceForNodesMeshesAndClips) {
  SampleGlb s;
  std::string error;
  auto model = Parse(s.glb, error);
  ASSERT_NE(model, nullptr) << error;

  // Parents first: Root comes before Child, and the clip's channels follow the new indices.
  ASSERT_EQ(model->nodes().size(), 2u);
  // In the sample file the child is node 0 and the root node 1. Loading puts parents first, so
  // indices held by children lists and channels have to be translated too.
  EXPECT_EQ(model->nodes()[0].name, "Root");
  EXPECT_EQ(model->nodes()[1].name, "Child");
  EXPECT_EQ(model->nodes()[1].parent, 0);
  EXPECT_EQ(model->nodes()[0].children, std::vector<int>{1});
  EXPECT_EQ(model->FindNode("Child"), 1);
  EXPECT_EQ(model->nodes()[1].mesh, 0);

  // The sample places the root at (1, 2, 3); x alone changes sign.
  EXPECT_TRUE(VecNear(model->nodes()[0].translation, {-1, 2, 3}, 1e-6f));
  // The converted turn does to mirrored vectors what glTF's did to the originals.
  for (Vec3 v : {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0.3f, -0.6f, 0.9f)})
    EXPECT_TRUE(VecNear(model->nodes()[0].rotation * Mirror(v), Mirror(s.turn * v), 1e-5f));

  // Whole chain: a point in the child's space lands where glTF puts it, mirrored.
  std::vector<Mat4> modelSpace;
  ModelSpaceMatrices(*model, RestPose(*model), modelSpace);
  const Vec3 p(0.3f, 0.7f, -0.2f);
  // In glTF terms, the child's offset of 0.5 is added to p, the root's turn is applied and then
  // its translation. Mirroring the finished point once must give the same result as the converted
  // matrices; a flip missed or applied twice at some level would show here.
  const Vec3 gltfWorld = Vec3(1, 2, 3) + s.turn * (Vec3(0.5f, 0, 0) + p);
  EXPECT_TRUE(VecNear(Vec3(modelSpace[1] * Vec4(Mirror(p), 1)), Mirror(gltfWorld), 1e-5f));

  const Model::Primitive& tri = model->meshes().at(0).primitives.at(0);
  const MeshData& g = tri.geometry;
  ASSERT_EQ(g.positions.size(), 3u);
  EXPECT_TRUE(VecNear(g.positions[1], {-1, 0, 0}, 1e-6f));
  // The normal points along z, which the mirror leaves alone.
  EXPECT_TRUE(VecNear(g.normals[0], {0, 0, 1}, 1e-6f));
  // Winding flipped with the mirror: the engine's front-face rule still finds the normal.
  ASSERT_EQ(g.indices.size(), 3u);
  const Vec3 face = glm::cross(g.positions[g.indices[1]] - g.positions[g.indices[0]],
                               g.positions[g.indices[2]] - g.positions[g.indices[0]]);
  EXPECT_GT(glm::dot(face, g.normals[0]), 0.0f);
  // Flipping x turns the range 0 to 1 into -1 to 0, so the old maximum supplies the new minimum.
  // Negating the corners without swapping them would give an inverted box.
  EXPECT_TRUE(VecNear(g.boundsMin, {-1, 0, 0}, 1e-6f));
  EXPECT_TRUE(VecNear(g.boundsMax, {0, 1, 0}, 1e-6f));
  EXPECT_TRUE(g.uvs.empty());

  EXPECT_EQ(tri.baseColor, (Color{0.8f, 0.4f, 0.2f, 1}));
  EXPECT_EQ(tri.emissive, (Color{0, 0.5f, 0, 1}));
  EXPECT_NEAR(tri.shininess, 0.7f, 1e-6f);

  const Model::Clip* clip = model->FindClip("Wave");
  ASSERT_NE(clip, nullptr);
  EXPECT_FLOAT_EQ(clip->duration, 1.0f);
  ASSERT_EQ(clip->channels.size(), 2u);
  const Model::Channel& spin = clip->channels[0];
  EXPECT_EQ(spin.node, 1);  // Child, renumbered
  EXPECT_EQ(spin.path, Model::Path::Rotation);
  const Vec3 v(0.1f, 0.9f, -0.4f);
  // The turn is judged by what it does to a vector, because a quaternion and its negation describe
  // the same rotation and comparing components could fail.
  EXPECT_TRUE(VecNear(spin.rotations[1] * Mirror(v), Mirror(s.key * v), 1e-5f));
  const Model::Channel& move = clip->channels[1];
  EXPECT_EQ(move.node, 0);
  EXPECT_EQ(move.interpolation, Model::Interpolation::Step);
  // Animated translations are mirrored like the nodes' own: x goes from 4 to -4.
  EXPECT_TRUE(VecNear(move.vectors[1], {-4, 5, 6}, 1e-6f));
  EXPECT_EQ(model->FindClip("Nope"), nullptr);
}

TEST(ModelTest, BrokenFilesGiveOneLineNamingTheFile) {
  struct Case {
    const char* what;
    std::function<std::string()> bytes;
    const char* expected;
  };
  // Wraps an edit into a function that builds a fresh sample, changes its JSON and returns the
  // bytes. The edit is captured by value, since the inner function runs later, from the table,
  // after this call has ended.
  auto broken = [](std::function<void(nlohmann::json&)> edit) {
    return [edit] {
      SampleGlb s;
      edit(s.glb.document());
      return s.glb.Bytes();
    };
  };
  const std::vector<Case> cases = {
      {"not glTF", [] { return std::string("hello, world"); }, "not a binary glTF"},
      {"cut short",
       [] {
         // A binary glTF header states the total length, so dropping the last 20 bytes makes it
         // disagree with the data.
         std::string b = SampleGlb().glb.Bytes();
         return b.substr(0, b.size() - 20);
       },
       "glTF"},
      {"child out of range", broken([](auto& j) { j["nodes"][1]["children"] = {7}; }), "child 7"},
      {"own child", broken([](auto& j) { j["nodes"][0]["children"] = {0}; }),
       "node 0 is its own child"},
      {"two parents", broken([](auto& j) {
         j["nodes"].push_back({{"name", "Other"}, {"children", {0}}});
       }),
       "node 0 has more than one parent"},
      {"lines, not triangles", broken([](auto& j) { j["meshes"][0]["primitives"][0]["mode"] = 1; }),
       "only triangle lists"},
      {"accessor past its buffer", broken([](auto& j) { j["accessors"][0]["count"] = 300; }),
       "POSITION reaches past the end of its buffer"},
      {"index past the vertices", broken([](auto& j) {
         j["accessors"][2]["byteOffset"] = 12;
         j["accessors"][2]["bufferView"] = 0;  // reads float bits as indices
       }),
       "refers to vertex"},
      {"keys without values", broken([](auto& j) { j["accessors"][6]["count"] = 1; }),
       "values for 2 key times"},
      {"unknown interpolation",
       broken([](auto& j) { j["animations"][0]["samplers"][0]["interpolation"] = "BOUNCY"; }),
       "unknown interpolation \"BOUNCY\""},
  };
  for (const Case& c : cases) {
    std::string error;
    auto model = Model::FromGlb(AsBytes(c.bytes()), "Tiny", "models/Tiny.glb", error);
    EXPECT_EQ(model, nullptr) << c.what;
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(error.rfind("models/Tiny.glb: ", 0), 0u) << c.what << ": " << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    // A message with a line break would spread one failure over several log lines.
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace rb::test
