#include <gtest/gtest.h>

#include <set>

#include "desktop/render/ClipSpace.h"
#include "desktop/render/DrawList.h"
#include "desktop/render/MeshVertices.h"
#include "desktop/render/RenderTestScene.h"
#include "platform/render/AnimatedModel.h"
#include "platform/render/Texture.h"
#include "support/EngineFixture.h"
#include "support/MathMatchers.h"

namespace rb {
namespace {

using test::AddShape;

// A camera at (0, 1.5, -6) looking along +Z, and the draw list of the fixture's scene.
class DrawListTest : public test::EngineTest {
 protected:
  void Build(double time = 0) {
    const CameraMatrices cam = PerspectiveCamera(m_camera, 60, 16.0f / 9.0f, 0.3f, 100);
    DrawListInput input{Frustum(cam.viewProjection), std::nullopt, time,
                        &engine().Get<RenderAssets>().DefaultMaterial()};
    if (m_shadowView) input.shadow = Frustum(*m_shadowView);
    m_list.Build(scene(), input);
  }

  int Instances() const {
    int n = 0;
    for (const DrawBatch& b : m_list.batches()) n += b.instanceCount;
    return n;
  }

  ViewPose m_camera{{0, 1.5f, -6}, IdentityQuat()};
  std::optional<Mat4> m_shadowView;
  DrawList m_list;
};

TEST_F(DrawListTest, IdenticalBoxesOfAnySizeOrColourFormOneBatch) {
  Material* red = test::AddMaterial(engine(), "red", {0.8f, 0.1f, 0.1f, 1});
  Material* blue = test::AddMaterial(engine(), "blue", {0.1f, 0.1f, 0.8f, 1});
  for (int i = 0; i < 10; ++i)
    AddShape(scene(), "Box", "box", {1, 1 + 0.5f * i, 1}, {-4.5f + i, 0.5f, 4}, i % 2 ? red : blue);
  Build();
  ASSERT_EQ(m_list.batches().size(), 1u);
  EXPECT_EQ(m_list.batches()[0].instanceCount, 10);
  EXPECT_EQ(m_list.culled(), 0);
  // Sizes travel in the matrix, colours in the instance: box 3 is 2.5 m tall and blue.
  const DrawInstance& third = m_list.instances()[3];
  EXPECT_TRUE(
      test::VecNear(Vec3(third.model * Vec4(0, 0.5f, 0, 1)), {-1.5f, 0.5f + 1.25f, 4}, 1e-5f));
  EXPECT_FLOAT_EQ(third.baseColor.r, 0.8f);
  EXPECT_FLOAT_EQ(m_list.instances()[2].baseColor.b, 0.8f);
}

TEST_F(DrawListTest, ShapesTexturesAndCapsuleSizesSplitBatches) {
  AddShape(scene(), "A", "box", {1, 1, 1}, {0, 0, 3});
  AddShape(scene(), "B", "sphere", {1, 1, 1}, {1, 0, 3});
  AddShape(scene(), "C", "box", {2, 1, 1}, {2, 0, 3});
  AddShape(scene(), "D", "capsule", {0.5f, 2, 0.5f}, {-1, 0, 3});
  AddShape(scene(), "E", "capsule", {0.5f, 2, 0.5f}, {-2, 0, 3});
  AddShape(scene(), "F", "capsule", {0.5f, 1, 0.5f}, {-3, 0, 3});
  const Texture bricks("bricks.png", 1, 1, {200, 80, 60, 255});
  Material* brick = test::AddMaterial(engine(), "brick", {1, 1, 1, 1}, {0, 0, 0, 1}, 0, &bricks);
  AddShape(scene(), "G", "box", {1, 1, 1}, {3, 0, 3}, brick);
  Build();
  // box x2, sphere, capsule 2 m x2, capsule 1 m, the textured box.
  ASSERT_EQ(m_list.batches().size(), 5u);
  std::multiset<int> counts;
  std::set<int> meshes;
  for (const DrawBatch& b : m_list.batches()) {
    counts.insert(b.instanceCount);
    meshes.insert(b.mesh);
  }
  EXPECT_EQ(counts, (std::multiset<int>{1, 1, 1, 2, 2}));
  EXPECT_EQ(meshes.size(), 4u);
  EXPECT_EQ(Instances(), 7);
  // Batches of one texture are neighbours, so a pass binds each texture once.
  EXPECT_TRUE(m_list.batches().front().texture == &bricks ||
              m_list.batches().back().texture == &bricks);
}

TEST_F(DrawListTest, CullsWhatTheCameraCannotSeeButKeepsShadowCastersInTheSunsView) {
  MeshRenderer& ahead = AddShape(scene(), "Ahead", "box", {1, 1, 1}, {0, 0.5f, 5});
  AddShape(scene(), "Behind", "box", {1, 1, 1}, {0, 0.5f, -20});
  MeshRenderer& quiet = AddShape(scene(), "NoShadow", "box", {1, 1, 1}, {1, 0.5f, 5});
  quiet.castShadows = false;
  quiet.receiveShadows = false;
  // A sun box wide enough for everything.
  m_shadowView =
      OrthographicProjection(50, 50, 0, 200) * ViewMatrix({{0, 100, 0}, Euler(90, 0, 0)});
  Build();
  EXPECT_EQ(Instances(), 2);
  EXPECT_EQ(m_list.culled(), 1);
  // Both casters, the unseen one included; not the one that casts none.
  EXPECT_EQ(m_list.shadowInstances().size(), 2u);
  for (const DrawInstance& d : m_list.instances())
    EXPECT_EQ(d.receiveShadows, d.model[3].x == 1 ? 0.0f : 1.0f);

  ahead.SetEnabled(false);
  quiet.gameObject().SetActive(false);
  Build();
  EXPECT_EQ(Instances(), 0);
  EXPECT_EQ(m_list.shadowInstances().size(), 1u);
}

TEST_F(DrawListTest, PickupsBobAndSpinInTheDrawingOnly) {
  MeshRenderer& coin = AddShape(scene(), "Coin", "cylinder", {0.5f, 0.1f, 0.5f}, {0, 1, 4});
  coin.bobHeight = 0.2f;
  coin.bobPeriod = 2;
  coin.spinSpeed = 180;
  Build(0.5);  // a quarter period: at the top of the bob, a quarter turn round
  ASSERT_EQ(m_list.instances().size(), 1u);
  const Mat4& m = m_list.instances()[0].model;
  EXPECT_TRUE(test::VecNear(Vec3(m[3]), {0, 1.2f, 4}, 1e-5f));
  // The unit mesh's +X edge (0.5 m out, sized to 0.25 m): a positive turn carries +Z toward
  // +X, and so +X toward -Z.
  EXPECT_TRUE(test::VecNear(Vec3(m * Vec4(0.5f, 0, 0, 1)), {0, 1.2f, 4 - 0.25f}, 1e-5f));
  EXPECT_TRUE(test::VecNear(coin.transform().Position(), {0, 1, 4}, 0));
}

TEST_F(DrawListTest, ModelsMergeTheirPartsAndShareTheRestPoseUntilPosed) {
  Model* model =
      test::AddTwoPartModel(engine(), "Guy", {0.9f, 0.7f, 0.5f, 1}, {0.2f, 0.3f, 0.9f, 1});
  test::AddModel(scene(), "Guy1", model, {-1, 0, 4});
  test::AddModel(scene(), "Guy2", model, {1, 0, 4});
  MeshRenderer& posed = test::AddModel(scene(), "Guy3", model, {0, 0, 6});
  AnimatedModel& animated = posed.gameObject().AddComponent<AnimatedModel>();
  animated.UpdatePose();
  ASSERT_TRUE(animated.HasPose());
  Build();

  ASSERT_EQ(m_list.batches().size(), 1u);
  EXPECT_EQ(m_list.batches()[0].instanceCount, 3);
  const MeshInfo& info = m_list.meshes()[m_list.batches()[0].mesh];
  ASSERT_EQ(info.restParts.size(), 2u);
  // The rest block is shared by the two unposed ones, the posed one has its own.
  std::set<float> bases;
  for (const DrawInstance& d : m_list.instances()) {
    bases.insert(d.poseBase);
    EXPECT_EQ(d.materialWeight, 0);  // the model's own colours
  }
  EXPECT_EQ(bases.size(), 2u);
  EXPECT_EQ(m_list.partMatrices().size(), 1u + 2 + 2);
  // The arm's part matrix holds it where its node is.
  EXPECT_TRUE(test::VecNear(Vec3(m_list.partMatrices()[static_cast<int>(*bases.begin()) + 1][3]),
                            {0.5f, 0.6f, 0}, 1e-5f));

  // One mesh of both parts in their own colours, each vertex tagged with its part.
  const MeshVertices v = BuildMeshVertices(info);
  ASSERT_EQ(v.VertexCount(), 48);
  const float* arm = &v.vertices[static_cast<std::size_t>(30 * MeshVertices::kFloatsPerVertex)];
  EXPECT_EQ(arm[MeshVertices::kPartOffset], 1);
  EXPECT_FLOAT_EQ(arm[MeshVertices::kColorOffset + 2], 0.9f);
  EXPECT_EQ(v.IndexCount(), 72);
}

TEST_F(DrawListTest, ANodeRendererDrawsThatSubtreeReRooted) {
  Model* model = test::AddTwoPartModel(engine(), "Guy", {1, 1, 1, 1}, {1, 1, 1, 1});
  MeshRenderer& armOnly = test::AddModel(scene(), "Arm", model, {0, 0, 4});
  armOnly.node = "Arm";
  Build();
  ASSERT_EQ(m_list.batches().size(), 1u);
  const MeshInfo& info = m_list.meshes()[m_list.batches()[0].mesh];
  ASSERT_EQ(info.restParts.size(), 1u);
  // The node's own offset is kept (its parent's dropped, here identity).
  EXPECT_TRUE(test::VecNear(Vec3(info.restParts[0].matrix[3]), {0.5f, 0.6f, 0}, 1e-5f));
}

}  // namespace
}  // namespace rb
