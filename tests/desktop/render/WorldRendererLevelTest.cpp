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
// The look sensitivity of a player who has pushed its slider to the top (5): the rig turns
// 15 degrees a frame, so few frames are drawn on the way round.
constexpr float kSensitivity = 5;
constexpr float kDegreesPerFrame = 3 * kSensitivity;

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
  // The front end joins the engine before the level loads, as the program's does. The world
  // alone: the level's interface would cover some of the places looked at.
  DesktopFrontEnd* OpenWindow(std::string& why) {
    DesktopOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.drawInterface = false;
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
      s.SetFloat(keys::kSensitivity, kSensitivity);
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

#define OPEN_WINDOW_OR_SKIP() \
  std::string why;            \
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
    const float fog =
        std::clamp((Distance(eye, at) - light.fogStart) / (fogEnd - light.fogStart), 0.0f, 1.0f);
    const auto channel = [&](float albedo, float sky, float sun, float fogColour, bool lit) {
      const float linear = albedo * (sky + (lit ? sun * light.sunIntensity * facing : 0));
      return Encode(linear + (fogColour - linear) * fog);
    };
    const Rgb shade{
        channel(base.r, light.skyAmbient.r, light.sunColour.r, light.fogColour.r, false),
        channel(base.g, light.skyAmbient.g, light.sunColour.g, light.fogColour.g, false),
        channel(base.b, light.skyAmbient.b, light.sunColour.b, light.fogColour.b, false)};
    const Rgb sun{channel(base.r, light.skyAmbient.r, light.sunColour.r, light.fogColour.r, true),
                  channel(base.g, light.skyAmbient.g, light.sunColour.g, light.fogColour.g, true),
                  channel(base.b, light.skyAmbient.b, light.sunColour.b, light.fogColour.b, true)};
    for (Rgb c : Around(at, 1)) {
      EXPECT_TRUE(c.r >= shade.r - 3 && c.r <= sun.r + 3)
          << Show(c) << " not within " << Show(shade) << ".." << Show(sun);
      EXPECT_TRUE(c.g >= shade.g - 3 && c.g <= sun.g + 3)
          << Show(c) << " not within " << Show(shade) << ".." << Show(sun);
      EXPECT_TRUE(c.b >= shade.b - 3 && c.b <= sun.b + 3)
          << Show(c) << " not within " << Show(shade) << ".." << Show(sun);
      EXPECT_TRUE(LeansTo(c, 1, 20)) << Show(c);
    }
  }
}

TEST_F(WorldRendererLevelTest, ThePlayersHoodieAndAFightersShirtShowInTheirModelsColours) {
  OPEN_WINDOW_OR_SKIP();
  Load(kBat);
  Run(2);
  Shoot();
  const Model* player = PlayerObject().GetComponent<MeshRenderer>()->model;
  ASSERT_NE(player, nullptr);
  const Color hoodie = TorsoColour(*player);
  ASSERT_EQ(Dominant(hoodie.r, hoodie.g, hoodie.b), 2) << "the hoodie is blue";
  // The camera starts behind the player: his back, chest high, fills the middle of the frame.
  const Vec3 chest = PlayerObject().transform().Position() + Vec3(0, 1.2f, 0);
  EXPECT_EQ(CountLeaningTo(chest, 2, hoodie), 25);

  // A guard of the captive stands 12 m behind the start, his back to it.
  TurnRight(180);
  Shoot();
  GameObject& guard = EnemyObject("Guard1");
  const Model* fighter =
      scene().FindByPath("Enemies/Guard1/Body")->GetComponent<MeshRenderer>()->model;
  ASSERT_NE(fighter, nullptr);
  const Color shirt = TorsoColour(*fighter);
  ASSERT_EQ(Dominant(shirt.r, shirt.g, shirt.b), 0) << "the fighter's shirt is red";
  const Vec3 back = guard.transform().Position() + Vec3(0, 1.2f, 0);
  EXPECT_GE(CountLeaningTo(back, 1, shirt), 8);
  // Nothing blue there: the turned camera no longer sees the player where the guard is.
  EXPECT_EQ(CountLeaningTo(back, 1, hoodie), 0);
}

TEST_F(WorldRendererLevelTest, EachWeaponCodeShowsItsOwnWeaponInTheHand) {
  OPEN_WINDOW_OR_SKIP();
  // Seen from the player's side, where the arm does not hide what the hand holds: the square
  // of the frame that a metre round the hand covers, the longest weapon's reach.
  constexpr float kReach = 1.05f;
  int radius = 0;
  auto handPatch = [&](int weapon) {
    Load(weapon);
    TurnRight(90);
    Shoot();
    const Vec3 hand = scene().FindByPath("Player/Hand")->transform().Position();
    const std::optional<Vec2> centre = ToScreen(hand);
    const std::optional<Vec2> edge = ToScreen(hand + CameraRight() * kReach);
    EXPECT_TRUE(centre && edge) << "the hand is off the frame";
    if (centre && edge) radius = static_cast<int>(std::lround(edge->x - centre->x));
    return Around(hand, radius);
  };
  // Pixels of two patches that differ by more than a little.
  auto differing = [](const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
    int n = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
      n += std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b) > 30;
    return n;
  };
  std::vector<std::vector<Rgb>> patches;
  for (int weapon : {kBat, kAxe, kMachete, kHammer, kKatana}) patches.push_back(handPatch(weapon));
  ASSERT_GE(radius, 20) << "the hand is too far to tell weapons apart at this size";
  // The same weapon again draws the same pixels: what differs below is the weapon alone.
  EXPECT_EQ(differing(handPatch(kBat), patches[0]), 0);
  for (std::size_t a = 0; a < patches.size(); ++a) {
    ASSERT_EQ(patches[a].size(), patches[0].size());
    for (std::size_t b = a + 1; b < patches.size(); ++b)
      EXPECT_GE(differing(patches[a], patches[b]), 50) << "weapon codes " << a << " and " << b;
  }
}

TEST_F(WorldRendererLevelTest, AHitEnemysHealthBarAppearsAboveItAndShrinksWithTheNextHit) {
  OPEN_WINDOW_OR_SKIP();
  Load(kBat);
  TurnRight(180);
  TeacherAI& guard = Enemy("Guard1");
  ASSERT_NE(guard.healthBarFill, nullptr);
  const Color fill = guard.healthBarFill->color;
  const Rgb fillRgb{int(std::lround(fill.r * 255)), int(std::lround(fill.g * 255)),
                    int(std::lround(fill.b * 255))};
  auto isFill = [&](Rgb c) {
    return std::abs(c.r - fillRgb.r) <= 6 && std::abs(c.g - fillRgb.g) <= 6 &&
           std::abs(c.b - fillRgb.b) <= 6;
  };
  // The bar, a camera-facing strip of kDefaultWorldBarSize over the Fill image, is under two
  // pixels tall at the guard's distance: each look reads the rows about its middle and keeps
  // the one that shows most of it.
  struct Row {
    int width = 0;       // the whole bar, pixels
    int filledRun = 0;   // fill-coloured pixels from its left end on
    int fillPixels = 0;  // fill-coloured pixels over the bar and a margin each side
    int dark = 0;        // pixels of the dark backing right of the filled run
  };
  auto barRow = [&]() {
    Row best;
    const Vec3 centre = guard.healthBarFill->transform().Position();
    const Vec3 half = CameraRight() * (kDefaultWorldBarSize.x / 2);
    const std::optional<Vec2> left = ToScreen(centre - half);
    const std::optional<Vec2> right = ToScreen(centre + half);
    EXPECT_TRUE(left && right) << "the bar's ends are off the frame";
    if (!left || !right) return best;
    const int middle = static_cast<int>((left->y + right->y) / 2);
    const int x0 = static_cast<int>(std::lround(left->x));
    const int x1 = static_cast<int>(std::lround(right->x));
    for (int y = std::max(0, middle - 1); y <= std::min(m_height - 1, middle + 1); ++y) {
      Row row;
      row.width = x1 - x0;
      // The wall or sky behind, a little right of the bar: the backing darkens it.
      const Rgb behind = At(std::min(m_width - 1, x1 + 3), y);
      bool inRun = true;
      for (int x = std::max(0, x0 - 4); x <= std::min(m_width - 1, x1 + 4); ++x) {
        const Rgb c = At(x, y);
        const bool f = isFill(c);
        row.fillPixels += f;
        if (x < x0 || x >= x1 || (x == x0 && !f)) continue;  // an end pixel may be half bar
        if (!f) inRun = false;
        if (inRun) ++row.filledRun;
        if (!inRun && c.r < behind.r * 0.6 && c.g < behind.g * 0.6 && c.b < behind.b * 0.6)
          ++row.dark;
      }
      if (row.fillPixels + row.dark > best.fillPixels + best.dark) best = row;
      best.width = row.width;
    }
    return best;
  };

  Run(1);
  Shoot();
  const Row unhurt = barRow();
  ASSERT_GE(unhurt.width, 12) << "the bar is too small to measure at this size";
  EXPECT_EQ(unhurt.fillPixels, 0) << "an unhurt enemy shows no bar";

  // The game's own hit path, as a weapon swing into the guard starts it.
  guard.StartRoutine(guard.GotHit());
  Run(3);
  Shoot();
  const Row once = barRow();
  const float firstFill = guard.health / guard.maxHealth();
  ASSERT_LT(firstFill, 1.0f);
  EXPECT_NEAR(once.filledRun, firstFill * once.width, 1.5) << once.width;
  EXPECT_NEAR(once.fillPixels, once.filledRun, 1);
  EXPECT_NEAR(once.dark, once.width - once.filledRun, 1.5) << "the emptied part shows the backing";

  guard.StartRoutine(guard.GotHit());
  Run(3);
  Shoot();
  const Row twice = barRow();
  const float secondFill = guard.health / guard.maxHealth();
  ASSERT_LT(secondFill, firstFill);
  EXPECT_NEAR(twice.filledRun, secondFill * twice.width, 1.5) << twice.width;
  EXPECT_LT(twice.filledRun, once.filledRun);
  EXPECT_NEAR(twice.dark, twice.width - twice.filledRun, 1.5);
}

}  // namespace
}  // namespace rb::test
