/*
 * Checks the quads that BuildBillboards makes from world-space bars and spark bursts for a given
 * camera pose and time. A test places objects, builds into m_list, and decodes corners, centres
 * and colours from its flat array of floats, four vertices to a quad. Each build replaces the one
 * before, so the scene can be changed and built again within a test.
 */
#include <gtest/gtest.h>

#include "desktop/render/Billboards.h"
#include "platform/math/Rotation.h"
#include "platform/render/ParticleBurst.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "support/MathMatchers.h"

namespace rb {
namespace {

constexpr int kFloats = BillboardList::kFloatsPerVertex;

class BillboardsTest : public test::EngineTest {
 protected:
  // The centre and size of quad `q` (corners (-,-) (+,-) (+,+) (-,+)).
  Vec3 Centre(int q) const { return (Corner(q, 0) + Corner(q, 2)) * 0.5f; }
  Vec3 Corner(int q, int c) const {
    // Vertices lie end to end: corner 2 of quad 1 is vertex 6 and starts at float 6 * kFloats,
    // with its position in the first three.
    const float* v = &m_list.vertices[static_cast<std::size_t>((q * 4 + c) * kFloats)];
    return {v[0], v[1], v[2]};
  }
  Color ColourOf(int q) const {
    // Colour sits in floats 5 to 8 of a vertex; the quad's first corner is read for the whole
    // quad.
    const float* v = &m_list.vertices[static_cast<std::size_t>(q * 4 * kFloats)];
    return {v[5], v[6], v[7], v[8]};
  }

  // Returns the fill's image, which sits on a child of the bar, so tests can resize, empty or
  // disable it.
  Image& AddBar(Vec3 at, float fill) {
    GameObject& bar = scene().CreateObject("HealthBar");
    bar.transform().SetPosition(at);
    bar.AddComponent<Canvas>().renderMode = "world";
    GameObject& fillObject = scene().CreateObject("Fill", &bar.transform());
    Image& image = fillObject.AddComponent<Image>();
    image.color = {1, 0, 0, 1};
    image.SetFillAmount(fill);
    return image;
  }

  // Placed at z = -5 and looking along +Z, so a bar at z = 0 is in view and one at z = -10 is
  // behind.
  ViewPose m_camera{{0, 2, -5}, IdentityQuat()};
  BillboardList m_list;
};

TEST_F(BillboardsTest, BarFillGrowsFromTheLeftOfWhatTheCameraSees) {
  AddBar({0, 2, 0}, 0.25f);
  BuildBillboards(scene(), m_camera, 0, m_list);
  // A bar gives two quads, the backing first and the fill on top of it.
  ASSERT_EQ(m_list.alphaQuads, 2);
  EXPECT_EQ(m_list.additiveQuads, 0);
  // Backing: the default size, centred on the bar.
  EXPECT_TRUE(test::VecNear(Corner(0, 0), {-0.5f, 2 - 0.06f, 0}, 1e-5f));
  EXPECT_TRUE(test::VecNear(Corner(0, 2), {0.5f, 2 + 0.06f, 0}, 1e-5f));
  // Fill: a quarter of it, from the left edge.
  EXPECT_TRUE(test::VecNear(Corner(1, 0), {-0.5f, 2 - 0.06f, 0}, 1e-5f));
  EXPECT_TRUE(test::VecNear(Corner(1, 2), {-0.25f, 2 + 0.06f, 0}, 1e-5f));
  EXPECT_EQ(ColourOf(1), (Color{1, 0, 0, 1}));

  // Seen from the other side the bar still faces the camera: its left is now world +X.
  m_camera = {{0, 2, 5}, Euler(0, 180, 0)};
  BuildBillboards(scene(), m_camera, 0, m_list);
  // The fill's left edge is now at +0.5; a fill fixed to the world axes would have stayed at -0.5.
  EXPECT_NEAR(Corner(1, 0).x, 0.5f, 1e-5f);
}

TEST_F(BillboardsTest, RectTransformAndScaleSizeTheBarAndHiddenOnesAreSkipped) {
  Image& image = AddBar({0, 1, 0}, 1);
  RectTransform& rect = image.gameObject().AddComponent<RectTransform>();
  // Scaled by 0.01 this is 2.0 by 0.2 world units, in place of the default 1.0 by 0.12.
  rect.sizeDelta = {200, 20};
  image.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  Image& behind = AddBar({0, 1, -10}, 1);  // behind the camera
  (void)behind;
  BuildBillboards(scene(), m_camera, 0, m_list);
  ASSERT_EQ(m_list.alphaQuads, 2);
  EXPECT_NEAR(Corner(0, 2).x - Corner(0, 0).x, 2.0f, 1e-5f);
  EXPECT_NEAR(Corner(0, 2).y - Corner(0, 0).y, 0.2f, 1e-5f);

  image.SetFillAmount(0);  // the backing alone
  BuildBillboards(scene(), m_camera, 0, m_list);
  EXPECT_EQ(m_list.alphaQuads, 1);
  // Disabling the fill's image hides the backing too, so the count falls to 0 and not to 1.
  image.SetEnabled(false);
  BuildBillboards(scene(), m_camera, 0, m_list);
  EXPECT_EQ(m_list.alphaQuads, 0);
}

TEST_F(BillboardsTest, FarBarsComeFirstSoNearOnesCoverThem) {
  // The nearer bar is made first, so keeping creation order would fail. Sorting keeps each bar's
  // two quads together: 0 and 1 are the far bar, 2 and 3 the near one.
  AddBar({0, 2, 1}, 1);
  AddBar({0, 2, 8}, 1);
  BuildBillboards(scene(), m_camera, 0, m_list);
  ASSERT_EQ(m_list.alphaQuads, 4);
  EXPECT_NEAR(Centre(0).z, 8, 1e-5f);
  EXPECT_NEAR(Centre(1).z, 8, 1e-5f);
  EXPECT_NEAR(Centre(2).z, 1, 1e-5f);
}

TEST_F(BillboardsTest, BurstSparksFlyOutFadeAndAreGoneAfterTheirLifetime) {
  GameObject& o = scene().CreateObject("Spark");
  o.transform().SetPosition({0, 1, 2});
  ParticleBurst& burst = o.AddComponent<ParticleBurst>();
  burst.count = 16;
  burst.speed = 4;
  burst.gravity = 0;
  burst.lifetime = 0.5f;
  // Ages are measured from the burst's own start, so the test does not depend on the clock's
  // value.
  const double t0 = burst.startTime();

  BuildBillboards(scene(), m_camera, t0 + 0.25, m_list);
  ASSERT_EQ(m_list.additiveQuads, 16);
  for (int q = 0; q < 16; ++q) {
    // Without gravity a spark flies straight: speed 4 for 0.25 seconds is 1 unit. Half of the 0.5
    // second lifetime has passed, so alpha is halved.
    EXPECT_NEAR(glm::length(Centre(q) - Vec3(0, 1, 2)), 1.0f, 1e-4f) << q;
    EXPECT_NEAR(ColourOf(q).a, burst.colour.a * 0.5f, 1e-5f);
  }
  // The same sparks every time the frame is drawn.
  const std::vector<float> first = m_list.vertices;
  // The same time must give identical vertices, so spark directions cannot be drawn anew on each
  // build.
  BuildBillboards(scene(), m_camera, t0 + 0.25, m_list);
  EXPECT_EQ(m_list.vertices, first);

  // An age equal to the lifetime already counts as over.
  BuildBillboards(scene(), m_camera, t0 + 0.5, m_list);
  EXPECT_EQ(m_list.QuadCount(), 0);
}

}  // namespace
}  // namespace rb
