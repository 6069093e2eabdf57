/*
 * Plays a scripted session through a hidden window while recording its input, then replays the
 * recording on a second engine without a window and expects the same end. Both runs share the
 * seed, the first-run settings and the level, all set up by the same helpers, so the input is what
 * the recording has to carry over. Outcome holds what is compared.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/App.h"
#include "app/ScenarioScript.h"
#include "desktop/DesktopFrontEnd.h"
#include "desktop/input/InputRecorder.h"
#include "level/ThirdPersonCharacter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/engine/StandardEngine.h"
#include "platform/log/Log.h"
#include "support/StoreSeeding.h"
#include "support/TempDir.h"

#include "desktop/window/TestWindow.h"

namespace rb {
namespace {

using StepContext = ScenarioScript::StepContext;

// Steps that act as the player's devices would: they queue SDL events, which the window's
// input mapper turns into virtual input at the start of the next frame.
std::string PushKey(const StepContext& c) {
  SDL_Event e{};
  const bool down = c.step.args[0] == "down";
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  // SDL gives SDLK_UNKNOWN for a name it does not know; the step then returns its error before
  // anything is queued. An empty string means success.
  e.key.keysym.sym = SDL_GetKeyFromName(c.step.args[1].c_str());
  e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
  if (e.key.keysym.sym == SDLK_UNKNOWN) return "no such key";
  return SDL_PushEvent(&e) == 1 ? "" : std::string("SDL refused the event: ") + SDL_GetError();
}

std::string PushMouseMotion(const StepContext& c) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = std::stoi(c.step.args[0]);
  e.motion.yrel = std::stoi(c.step.args[1]);
  return SDL_PushEvent(&e) == 1 ? "" : std::string("SDL refused the event: ") + SDL_GetError();
}

// The key name is taken as the rest of the line because it may hold a space: "key down Left Shift"
// gives the arguments "down" and "Left Shift".
ScenarioScript::StepTable DeviceSteps() {
  using enum ScenarioScript::ArgShape;
  ScenarioScript::StepTable steps = ScenarioScript::BuiltInSteps();
  steps.push_back({"key", {WordsThenText, 2, "a key name"}, nullptr, PushKey});
  steps.push_back({"mouse", {Words, 2}, nullptr, PushMouseMotion});
  return steps;
}

// Walks, runs, looks, strafes from the script, swings and jumps: keyboard and mouse through
// the window, and the script's own virtual input next to them.
constexpr const char* kSession = R"(frames 3
key down W
wait 0.5
key down Left Shift
mouse 24 -6
wait 0.5
key up Left Shift
axis Horizontal1 0.5
frames 20
axis Horizontal1 0
key up W
key down J
frames 2
key up J
wait 1
mouse -40 0
key down Space
frames 1
key up Space
wait 1.2
)";

// The recording's first line is checked against this number as literal text, so the two must
// change together.
constexpr std::uint64_t kSeed = 7;

struct Outcome {
  Vec3 position{};
  float stamina = 0;
  std::string keys;
};

EngineOptions Options() {
  EngineOptions o;
  o.seed = kSeed;
  return o;
}

// The level as a player who opened the menu once finds it.
bool Enter(Engine& engine) {
  RegisterGameComponents(engine.components());
  test::SeedFirstRun(engine.settings());
  return engine.LoadSceneNow("Fixture");
}

// Copies the values out, so the outcome outlives its engine. With no player in the scene the
// defaults come back.
Outcome Finish(Engine& engine) {
  Outcome o;
  GameObject* player = engine.scene().FindByPath("Player");
  if (!player) return o;
  o.position = player->transform().Position();
  o.stamina = player->GetComponent<ThirdPersonCharacter>()->m_Stamina;
  std::ostringstream keys;
  PrintKeys(engine, keys);
  o.keys = keys.str();
  return o;
}

TEST(RecordReplayTest, AWindowedSessionRecordedReplaysHeadlessToTheSameEnd) {
  test::TempDir temp;
  const std::filesystem::path recording = temp.path() / "session.scn";
  Outcome live;
  Vec3 start{};
  {
    StandardEngine engine(Options());
    CaptureSink capture;
    engine.log().AddSink(&capture);
    DesktopOptions d;
    d.width = 320;
    d.height = 180;
    d.hidden = true;
    d.sound = false;
    d.allowOffscreen = true;
    std::string why;
    DesktopFrontEnd* frontEnd = DesktopFrontEnd::Install(engine, d, why);
    if (!frontEnd) RB_SKIP_WITHOUT_WINDOW(why);
    frontEnd->SetUnpaced();
    std::unique_ptr<InputRecorder> made = InputRecorder::ToFile(engine, recording, why);
    ASSERT_TRUE(made) << why;
    // The engine takes ownership on the next line, so this reference is kept for calling Finish
    // later. The recorder joins before the level loads, ahead of the session's first frame.
    InputRecorder& recorder = *made;
    engine.AddSystem(std::move(made));
    ASSERT_TRUE(Enter(engine));
    start = engine.scene().FindByPath("Player")->transform().Position();

    std::string error;
    auto session = ScenarioScript::Parse(kSession, "session", error, DeviceSteps());
    ASSERT_TRUE(session) << error;
    std::ostringstream out, err;
    ASSERT_EQ(session->Run(engine, capture, out, err), 0) << err.str();
    // Finish comes after the session's last frame and before the file is read back below.
    recorder.Finish();
    live = Finish(engine);
    engine.log().RemoveSink(&capture);
  }

  std::ifstream in(recording);
  std::stringstream text;
  text << in.rdbuf();
  // The devices' input is in the recording, named as the game reads it.
  EXPECT_EQ(text.str().rfind("# seed 7\n", 0), 0u) << text.str();
  // W shows up as an axis value, and Left Shift, J and Space as held buttons. The last entry comes
  // from the script's own axis step.
  for (const char* line :
       {"axis Vertical1 1", "hold Run", "hold Attack", "hold Jump", "axis Horizontal1 0.5"})
    EXPECT_NE(text.str().find(line), std::string::npos) << line << " missing from\n" << text.str();

  StandardEngine engine(Options());
  CaptureSink capture;
  engine.log().AddSink(&capture);
  ASSERT_TRUE(Enter(engine));
  std::string error;
  // Loaded without the device steps: the recording must express the session without "key" or
  // "mouse" lines.
  auto replay = ScenarioScript::Load(recording.string(), error);
  ASSERT_TRUE(replay) << error;
  std::ostringstream out, err;
  ASSERT_EQ(replay->Run(engine, capture, out, err), 0) << err.str();
  const Outcome again = Finish(engine);
  engine.log().RemoveSink(&capture);

  // Guards the comparisons below, which two players that never moved could also satisfy. Those
  // allow no tolerance, so the slightest drift between the runs fails the test.
  EXPECT_GT(glm::length(live.position - start), 0.5f) << "the session went nowhere";
  EXPECT_EQ(again.position, live.position);
  EXPECT_EQ(again.stamina, live.stamina);
  EXPECT_EQ(again.keys, live.keys);
}

}  // namespace
}  // namespace rb
