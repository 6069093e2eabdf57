#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "desktop/render/ClipSpace.h"
#include "desktop/render/RenderTestScene.h"
#include "desktop/render/WorldRenderer.h"
#include "desktop/render/gl/GlCommands.h"
#include "desktop/render/gl/GlFramebuffer.h"
#include "desktop/window/Window.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "support/EngineFixture.h"

namespace rb {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr Color kSky{0.4f, 0.6f, 0.9f, 1};
const ViewPose kCamera{{0, 1.5f, -6}, Euler(10, 0, 0)};

struct Rgb {
  int r, g, b;
};

std::string Show(Rgb c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Draws scenes with a real GL ES 3 context into a small offscreen target; skips itself where
// no display or no such context can be had (the lead's CI runs it under Xvfb).
class WorldRendererTest : public test::EngineTest {
 protected:
  void SetUp() override {
    WindowOptions options;
    options.hidden = true;
    options.width = 64;
    options.height = 64;
    options.msaa = 0;
    options.resizable = false;
    options.highDpi = false;
    options.vsyncAt60Hz = false;
    WindowOpenResult opened = Window::Open(options);
    if (!opened.window) GTEST_SKIP() << opened.message;
    m_window = std::move(opened.window);
    ASSERT_TRUE(m_target.CreateColorDepth(kWidth, kHeight));
    m_renderer = std::make_unique<WorldRenderer>(WorldRendererOptions{512, 40});
    ASSERT_TRUE(m_renderer->Init(engine().log()));
    // No fog unless a test asks: colours are checked as lit.
    scene().SetSetting("fogStart", 0.0);
    scene().SetSetting("fogEnd", 0.0);
  }

  void TearDown() override {
    // GL objects go while their context is still there.
    m_renderer.reset();
    m_target.Release();
    m_window.reset();
  }

  void AddCameraAndGround() {
    test::AddMainCamera(scene(), kCamera.position, kCamera.rotation, kSky);
    Material* grass = test::AddMaterial(engine(), "grass", {0.15f, 0.5f, 0.12f, 1});
    test::AddShape(scene(), "Ground", "plane", {60, 0, 60}, {0, 0, 0}, grass);
  }

  // One frame; every frame must leave GL without an error.
  void Render() {
    m_target.Bind();
    m_renderer->Draw(scene(), kWidth, kHeight);
    const std::vector<std::string> errors = gl::TakeErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
    m_pixels = m_target.ReadPixels();
  }

  // GL rows go bottom up, as clip space y does.
  Rgb At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
    return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2]};
  }
  Rgb AtWorld(Vec3 world) const {
    const CameraMatrices m = PerspectiveCamera(kCamera, 60, float(kWidth) / kHeight, 0.3f, 200);
    const Vec4 clip = ToClip(m.viewProjection, world);
    const int x = static_cast<int>((clip.x / clip.w + 1) / 2 * kWidth);
    const int y = static_cast<int>((clip.y / clip.w + 1) / 2 * kHeight);
    EXPECT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << x << ", " << y;
    return At(std::clamp(x, 0, kWidth - 1), std::clamp(y, 0, kHeight - 1));
  }

  std::unique_ptr<Window> m_window;
  gl::GlFramebuffer m_target;
  std::unique_ptr<WorldRenderer> m_renderer;
  std::vector<std::uint8_t> m_pixels;
};

TEST_F(WorldRendererTest, SkyGroundBoxAndModelShowInTheirColours) {
  AddCameraAndGround();
  Material* red = test::AddMaterial(engine(), "red", {0.8f, 0.04f, 0.04f, 1});
  test::AddShape(scene(), "Box", "box", {1, 1, 1}, {-1.5f, 0.5f, 0}, red);
  // Black and glowing: its pixels are the emissive colour, gamma-encoded, and nothing else.
  Material* glow = test::AddMaterial(engine(), "glow", {0, 0, 0, 1}, {1, 0.5f, 0, 1});
  test::AddShape(scene(), "Glow", "box", {1, 1, 1}, {1.5f, 0.5f, 0}, glow);
  Model* guy =
      test::AddTwoPartModel(engine(), "Guy", {0.9f, 0.8f, 0.6f, 1}, {0.05f, 0.1f, 0.9f, 1});
  test::AddModel(scene(), "Guy", guy, {0, 0.5f, 1});
  Render();

  const Rgb sky = At(kWidth / 2, kHeight - 2);
  EXPECT_NEAR(sky.r, 102, 1) << Show(sky);
  EXPECT_NEAR(sky.g, 153, 1) << Show(sky);
  EXPECT_NEAR(sky.b, 230, 1) << Show(sky);

  const Rgb ground = AtWorld({0, 0, -3.5f});
  EXPECT_GT(ground.g, ground.r + 40) << Show(ground);
  EXPECT_GT(ground.g, ground.b + 40) << Show(ground);

  const Rgb box = AtWorld({-1.5f, 0.5f, -0.5f});
  EXPECT_GT(box.r, 170) << Show(box);
  EXPECT_LT(box.g, 90) << Show(box);
  EXPECT_LT(box.b, 90) << Show(box);

  // Linear 0.5 is 188 in sRGB: the output is encoded, not written linear.
  const Rgb glowing = AtWorld({1.5f, 0.5f, -0.5f});
  EXPECT_NEAR(glowing.r, 255, 1) << Show(glowing);
  EXPECT_NEAR(glowing.g, 188, 2) << Show(glowing);
  EXPECT_NEAR(glowing.b, 0, 1) << Show(glowing);

  // The arm, a posed part of the model, sits 0.5 m right of and 0.6 m above its root.
  const Rgb arm = AtWorld({0.5f, 1.1f, 0.9f});
  EXPECT_GT(arm.b, arm.r + 60) << Show(arm);
  const Rgb body = AtWorld({0, 0.6f, 0.8f});
  EXPECT_GT(body.r, body.b + 20) << Show(body);
}

TEST_F(WorldRendererTest, ATexturedMaterialShowsItsPicture) {
  AddCameraAndGround();
  // Left half blue, right half yellow, on a white material: the picture alone colours it.
  const Texture picture("halves.png", 2, 1, {20, 40, 230, 255, 240, 220, 20, 255});
  Material* painted =
      test::AddMaterial(engine(), "painted", {1, 1, 1, 1}, {0, 0, 0, 1}, 0, &picture);
  test::AddShape(scene(), "Sign", "box", {2, 1, 0.2f}, {0, 1, 0}, painted);
  Render();
  // The box's -Z face, which the camera sees, runs u from the left edge to the right.
  const Rgb left = AtWorld({-0.6f, 1, -0.1f});
  const Rgb right = AtWorld({0.6f, 1, -0.1f});
  EXPECT_GT(left.b, left.r + 60) << Show(left);
  EXPECT_GT(right.r, right.b + 60) << Show(right);
}

TEST_F(WorldRendererTest, IdenticalBoxesCostOneDrawCallAPass) {
  AddCameraAndGround();
  Material* red = test::AddMaterial(engine(), "red", {0.8f, 0.04f, 0.04f, 1});
  test::AddShape(scene(), "Box0", "box", {0.5f, 0.5f, 0.5f}, {-3, 0.25f, 4}, red);
  Render();
  const FrameStats one = m_renderer->stats();
  for (int i = 1; i < 12; ++i)
    test::AddShape(scene(), "Box" + std::to_string(i), "box", {0.5f, 0.5f, 0.5f},
                   {-3.0f + 0.55f * i, 0.25f, 4}, red);
  Render();
  const FrameStats twelve = m_renderer->stats();

  EXPECT_EQ(twelve.drawCalls, one.drawCalls);
  // Ground and boxes: one call each in the camera pass and in the shadow pass.
  EXPECT_EQ(twelve.drawCalls - twelve.shadowDrawCalls, 2);
  EXPECT_EQ(twelve.shadowDrawCalls, 2);
  EXPECT_EQ(twelve.instances, 13);
  EXPECT_EQ(twelve.culled, 0);
  // Every box is drawn: the last one's pixels are red too.
  EXPECT_GT(AtWorld({-3.0f + 0.55f * 11, 0.25f, 3.75f}).r, 150);
}

TEST_F(WorldRendererTest, TheSunsShadowDarkensTheGroundBesideABox) {
  AddCameraAndGround();
  // Light travelling toward +X and down: the box's shadow falls on its +X side.
  scene().SetSetting("sunDirection", Vec3(1, -1, 0));
  test::AddShape(scene(), "Box", "box", {1, 1, 1}, {0, 0.5f, 0});
  Render();
  const Rgb shadowed = AtWorld({1.0f, 0, -0.3f});
  const Rgb lit = AtWorld({-1.0f, 0, -0.3f});
  EXPECT_LT(shadowed.g + 30, lit.g) << Show(shadowed) << " vs " << Show(lit);

  // A ground that does not receive shadows stays lit there.
  for (const auto& o : scene().Objects())
    if (o->name() == "Ground") o->GetComponent<MeshRenderer>()->receiveShadows = false;
  Render();
  const Rgb unshadowed = AtWorld({1.0f, 0, -0.3f});
  EXPECT_NEAR(unshadowed.g, lit.g, 3) << Show(unshadowed) << " vs " << Show(lit);
}

TEST_F(WorldRendererTest, FogFadesDistantGroundToTheFogColour) {
  AddCameraAndGround();
  scene().SetSetting("fogStart", 5.0);
  scene().SetSetting("fogEnd", 20.0);
  scene().SetSetting("fogColour", Color{1, 0, 1, 1});
  Render();
  const Rgb near = AtWorld({0, 0, -4});
  const Rgb far = AtWorld({0, 0, 25});
  EXPECT_GT(near.g, 150) << Show(near);
  EXPECT_NEAR(far.r, 255, 2) << Show(far);
  EXPECT_NEAR(far.g, 0, 2) << Show(far);
  EXPECT_NEAR(far.b, 255, 2) << Show(far);
}

TEST_F(WorldRendererTest, WorldCanvasBarShowsItsFillFacingTheCamera) {
  AddCameraAndGround();
  GameObject& bar = scene().CreateObject("HealthBar");
  bar.transform().SetPosition({0, 2.2f, 0});
  bar.AddComponent<Canvas>().renderMode = "world";
  GameObject& fill = scene().CreateObject("Fill", &bar.transform());
  Image& image = fill.AddComponent<Image>();
  image.color = {0.88f, 0.19f, 0.19f, 1};
  image.fillMethod = "horizontal";
  image.SetFillAmount(0.5f);
  Render();
  // Left half filled (the camera's right is +X), right half the dark backing over the sky.
  const Rgb filled = AtWorld({-0.25f, 2.2f, 0});
  const Rgb empty = AtWorld({0.25f, 2.2f, 0});
  EXPECT_NEAR(filled.r, 224, 3) << Show(filled);
  EXPECT_NEAR(filled.g, 48, 3) << Show(filled);
  EXPECT_LT(empty.r + empty.g + empty.b, 200) << Show(empty);
  EXPECT_EQ(m_renderer->stats().billboards, 2);

  fill.SetActive(false);
  Render();
  EXPECT_EQ(m_renderer->stats().billboards, 0);
  EXPECT_NEAR(AtWorld({-0.25f, 2.2f, 0}).b, 230, 2);
}

TEST_F(WorldRendererTest, LeavesTheStateAPassAfterItExpects) {
  AddCameraAndGround();
  test::AddShape(scene(), "Box", "box", {1, 1, 1}, {0, 0.5f, 0});
  Render();
  GLint program = -1, vertexArray = -1, framebuffer = -1, viewport[4] = {};
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(program, 0);
  EXPECT_EQ(vertexArray, 0);
  EXPECT_EQ(static_cast<unsigned>(framebuffer), m_target.id());
  EXPECT_EQ(viewport[2], kWidth);
  EXPECT_EQ(viewport[3], kHeight);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(WorldRendererTest, WithoutAMainCameraItClearsAndDrawsNothing) {
  test::AddShape(scene(), "Box", "box", {1, 1, 1}, {0, 0.5f, 0});
  Render();
  const Rgb c = At(kWidth / 2, kHeight / 2);
  const Color bg = Camera{}.background;
  EXPECT_NEAR(c.r, bg.r * 255, 1);
  EXPECT_NEAR(c.b, bg.b * 255, 1);
  EXPECT_EQ(m_renderer->stats().drawCalls, 0);
}

}  // namespace
}  // namespace rb
