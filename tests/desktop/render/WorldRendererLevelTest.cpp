#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop/DesktopFrontEnd.h"
#include "desktop/render/Billboards.h"
#include "desktop/render/ClipSpace.h"
#include "desktop/render/gl/GlCommands.h"
#include "desktop/window/TestWindow.h"
#include "desktop/window/Window.h"
#include "platform/camera/Camera.h"
#include "platform/math/Rotation.h"
#include "platform/render/Lighting.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/ui/Image.h"
#include "support/LevelFixture.h"

// The real fixture level in a real window: where the camera says the sky, the grass, the
// player, an enemy, the weapon in hand and a health bar are, the frame shows them in their
// own colours. Positions come from the camera through the renderer's own clip-space
// conversion, colours from the scene's materials and models, so moving a prop or repainting
// a model does not break these checks, but a renderer that draws the wrong thing, in the
// wrong place or in the wrong colour does.

namespace rb::test {
namespace {

// Small, so that Mesa's software GL keeps up: 15 pixels a metre at the guards' 16 m.
constexpr int kWidth = 480;
constexpr int kHeight = 270;
// The level's look sensitivity as the menu first writes it turns the rig 3 degrees a frame.
constexpr float kDegreesPerFrame = 3;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

std::string Show(Rgb c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

int Encode(float linear) {
  const float c = std::clamp(linear, 0.0f, 1.0f);
  const float srgb = c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
  return static_cast<int>(std::lround(srgb * 255));
}

// 0 red, 1 green, 2 blue: whichever is largest.
int Dominant(float r, float g, float b) { return r >= g && r >= b ? 0 : (g >= b ? 1 : 2); }

// Whether `c` is clearly of the hue whose largest channel is `channel`.
bool LeansTo(Rgb c, int channel, int margin) {
  const int v[3] = {c.r, c.g, c.b};
  for (int i = 0; i < 3; ++i)
    if (i != channel && v[channel] < v[i] + margin) return false;
  return true;
}

// The main cloth of a character model: the largest part on its Torso node.
Color TorsoColour(const Model& model) {
  const int torso = model.FindNode("Torso");
  EXPECT_GE(torso, 0) << model.name();
  if (torso < 0) return {};
  const int mesh = model.nodes()[static_cast<std::size_t>(torso)].mesh;
  EXPECT_GE(mesh, 0) << model.name();
  if (mesh < 0) return {};
  const Model::Primitive* largest = nullptr;
  for (const Model::Primitive& p : model.meshes()[static_cast<std::size_t>(mesh)].primitives)
    if (!largest || p.geometry.TriangleCount() > largest->geometry.TriangleCount()) largest = &p;
  return largest ? largest->baseColor : Color{};
}

class WorldRendererLevelTest : public LevelFixture {
 protected:
  // The front end joins the engine before the level loads, as the program's does.
  DesktopFrontEnd* OpenWindow(std::string& why) {
    DesktopOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    o.sound = false;
    o.allowOffscreen = true;
    m_frontEnd = DesktopFrontEnd::Install(engine(), o, why);
    return m_frontEnd;
  }

  // The fixture level with `weapon` in hand, as a player who bought and chose it has it;
  // later calls load the level afresh, as the menu does for the next round.
  void Load(int weapon) {
    auto prepare = [&](SettingsStore& s) {
      s.SetFloat(keys::kSensitivity, 1.0f);
      s.SetInt(keys::kWeaponType, weapon);
    };
    if (!m_loaded) {
      LoadLevel(prepare);
      m_loaded = true;
    } else {
      prepare(engine().settings());
      ASSERT_TRUE(engine().LoadSceneNow("Fixture"));
      Frames(1);
    }
    ExpectNoGlError("the level's first frame");
  }

  // Frames one at a time, each of which must leave GL without an error.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      ExpectNoGlError("frame " + std::to_string(i + 1) + " of " + std::to_string(frames));
    }
  }

  void ExpectNoGlError(const std::string& when) {
    const std::vector<std::string> errors = gl::TakeErrors();
    EXPECT_TRUE(errors.empty()) << when << ": " << errors.front();
  }

  // Turns the camera rig to the right with the look axis, as the mouse or the right stick do.
  void TurnRight(float degrees) {
    engine().input().SetAxis("Horizontal", 1);
    Run(static_cast<int>(std::lround(degrees / kDegreesPerFrame)));
    engine().input().SetAxis("Horizontal", 0);
    Run(1);
  }

  // The frame as the player sees it now, and the camera it was drawn from.
  void Shoot() {
    m_pixels = m_frontEnd->Capture();
    ExpectNoGlError("the captured frame");
    const Window::Size size = m_frontEnd->window().DrawableSize();
    m_width = size.width;
    m_height = size.height;
    ASSERT_EQ(m_pixels.size(), static_cast<std::size_t>(m_width) * m_height * 4);
    GameObject* eye = scene().FindWithTag("MainCamera");
    ASSERT_NE(eye, nullptr);
    m_camera = eye->GetComponent<Camera>();
    ASSERT_NE(m_camera, nullptr);
    m_view = PerspectiveCamera({eye->transform().Position(), eye->transform().Rotation()},
                               m_camera->fieldOfView, float(m_width) / float(m_height),
                               m_camera->nearClip, m_camera->farClip);
  }

  // Where a world point lands in the frame, in pixels from the top left; nothing when it lies
  // behind the camera or off the frame.
  std::optional<Vec2> ToScreen(Vec3 world) const {
    const Vec4 clip = ToClip(m_view.viewProjection, world);
    if (clip.w <= 0) return std::nullopt;
    const Vec2 p((clip.x / clip.w + 1) / 2 * m_width, (1 - clip.y / clip.w) / 2 * m_height);
    if (p.x < 0 || p.y < 0 || p.x >= m_width || p.y >= m_height) return std::nullopt;
    return p;
  }

  Rgb At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * m_width + x) * 4;
    return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2]};
  }

  // The pixels within `radius` of where `world` lands (clipped to the frame); empty when it
  // lands off the frame.
  std::vector<Rgb> Around(Vec3 world, int radius) const {
    std::vector<Rgb> out;
    const std::optional<Vec2> p = ToScreen(world);
    EXPECT_TRUE(p.has_value()) << "off the frame: " << world.x << ", " << world.y << ", "
                               << world.z;
    if (!p) return out;
    const int cx = static_cast<int>(p->x), cy = static_cast<int>(p->y);
    for (int y = std::max(0, cy - radius); y <= std::min(m_height - 1, cy + radius); ++y)
      for (int x = std::max(0, cx - radius); x <= std::min(m_width - 1, cx + radius); ++x)
        out.push_back(At(x, y));
    return out;
  }

  // How many of the pixels around `world` are clearly of `colour`'s hue.
  int CountLeaningTo(Vec3 world, int radius, Color colour) const {
    const int channel = Dominant(colour.r, colour.g, colour.b);
    int n = 0;
    for (Rgb c : Around(world, radius)) n += LeansTo(c, channel, 25);
    return n;
  }

  Vec3 CameraRight() const { return Rotate(m_view.pose.rotation, kRight); }
  Vec3 CameraForward() const { return Rotate(m_view.pose.rotation, kForward); }

  DesktopFrontEnd* m_frontEnd = nullptr;
  bool m_loaded = false;
  std::vector<std::uint8_t> m_pixels;
  int m_width = 0, m_height = 0;
  const Camera* m_camera = nullptr;
  CameraMatrices m_view;
};

#define OPEN_WINDOW_OR_SKIP()                          \
  std::string why;                                     \
  if (!OpenWindow(why)) RB_SKIP_WITHOUT_WINDOW(why)

TEST_F(WorldRendererLevelTest, SkyAboveTheHorizonAndLitGrassBelowItWhereTheCameraLooks) {
  OPEN_WINDOW_OR_SKIP();
  Load(kBat);
  Run(2);
  Shoot();
  const Vec3 eye = m_view.pose.position;
  Vec3 ahead = CameraForward();
  ahead.y = 0;
  ahead = Normalized(ahead);
  const Vec3 right = Normalized(Vec3(CameraRight().x, 0, CameraRight().z));

  // Far out and high up, above every wall, tree and lamp: only the sky, the camera's clear
  // colour as it is (no fog on what is not there).
  for (float side : {-30.0f, 0.0f, 30.0f}) {
    const std::vector<Rgb> sky = Around(eye + ahead * 100.0f + right * side + Vec3(0, 40, 0), 0);
    ASSERT_EQ(sky.size(), 1u) << side;
    EXPECT_NEAR(sky[0].r, std::lround(m_camera->background.r * 255), 2) << Show(sky[0]);
    EXPECT_NEAR(sky[0].g, std::lround(m_camera->background.g * 255), 2) << Show(sky[0]);
    EXPECT_NEAR(sky[0].b, std::lround(m_camera->background.b * 255), 2) << Show(sky[0]);
  }

  // Grass to either side of the path, a few metres ahead: the ground material lit from above,
  // between its shade (sky ambient alone) and full sun, faded by the fog at that distance.
  const auto* ground = scene().FindByPath("Ground")->GetComponent<MeshRenderer>();
  ASSERT_NE(ground, nullptr);
  ASSERT_NE(ground->material, nullptr);
  const Color base = ground->material->baseColor();
  const Lighting light = Lighting::FromScene(scene());
  const float facing = std::max(0.0f, glm::dot(kUp, -Normalized(light.sunDirection)));
  for (float side : {-4.0f, 4.0f}) {
    Vec3 at = eye + ahead * 8.0f + right * side;
    at.y = 0;
    const float fogEnd = std::max(light.fogEnd, light.fogStart + 1e-3f);
    const float fog = std::clamp((Distance(eye, at) - light.fogStart) / (fogEnd - light.fogStart),
                                 0.0f, 1.0f);
    const auto channel = [&](float albedo, float sky, float sun, float fogColour, bool lit) {
      const float linear = albedo * (sky + (lit ? sun * light.sunIntensity * facing : 0));
      return Encode(linear + (fogColour - linear) * fog);
    };
    const Rgb shade{channel(base.r, light.skyAmbient.r, light.sunColour.r, light.fogColour.r, false),
                    channel(base.g, light.skyAmbient.g, light.sunColour.g, light.fogColour.g, false),
                    channel(base.b, light.skyAmbient.b, light.sunColour.b, light.fogColour.b, false)};
    const Rgb sun{channel(base.r, light.skyAmbient.r, light.sunColour.r, light.fogColour.r, true),
                  channel(base.g, light.skyAmbient.g, light.sunColour.g, light.fogColour.g, true),
                  channel(base.b, light.skyAmbient.b, light.sunColour.b, light.fogColour.b, true)};
    fprintf(stderr,"DBG shade %s sun %s px %s\n",Show(shade).c_str(),Show(sun).c_str(),Show(Around(at,0)[0]).c_str());
    for (Rgb c : Around(at, 1)) {
      EXPECT_TRUE(c.r >= shade.r - 3 && c.r <= sun.r + 3) << Show(c) << " not within "
                                                          << Show(shade) << ".." << Show(sun);
      EXPECT_TRUE(c.g >= shade.g - 3 && c.g <= sun.g + 3) << Show(c) << " not within "
                                                          << Show(shade) << ".." << Show(sun);
      EXPECT_TRUE(c.b >= shade.b - 3 && c.b <= sun.b + 3) << Show(c) << " not within "
                                                          << Show(shade) << ".." << Show(sun);
      EXPECT_TRUE(LeansTo(c, 1, 20)) << Show(c);
    }
  }
}

}  // namespace
}  // namespace rb::test
