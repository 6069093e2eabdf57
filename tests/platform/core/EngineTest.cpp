/*
 * Pins down the order in which the engine calls its systems and components within a frame, and the
 * rules for finding, replacing and missing services. The recording system and the probe component
 * write into one shared list, so a single comparison covers how their hooks interleave. A service
 * is looked up by its type; one that is also a system gets the frame hooks as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"

namespace rb::test {
namespace {

// Writes every hook it sees, with the component hooks of one probe, into one shared list.
class RecordingSystem : public EngineSystem {
 public:
  RecordingSystem(std::vector<std::string>& seen, std::string name) : m_seen(seen), m_name(std::move(name)) {}
  // Runs during engine teardown, so the list has to outlive the engine.
  ~RecordingSystem() override { m_seen.push_back(m_name + " gone"); }
  void OnSceneLoaded(Scene&) override { Note("OnSceneLoaded"); }
  void BeginFrame(Scene&) override { Note("BeginFrame"); }
  void FixedStep(Scene&, float) override { Note("FixedStep"); }
  void AfterFixedStep(Scene&) override { Note("AfterFixedStep"); }
  void PublishInput(Scene&) override { Note("PublishInput"); }
  void AfterUpdate(Scene&) override { Note("AfterUpdate"); }
  void AfterRoutines(Scene&, float) override { Note("AfterRoutines"); }
  void Animate(Scene&, float) override { Note("Animate"); }
  void Draw(Scene&) override { Note("Draw"); }
  void EndFrame(Scene&) override { Note("EndFrame"); }

 private:
  void Note(const char* hook) { m_seen.push_back(m_name + " " + hook); }
  std::vector<std::string>& m_seen;
  std::string m_name;
};

class Probe : public Component {
 public:
  // Not owned; set it before the first frame, as the hooks write through it unchecked.
  std::vector<std::string>* seen = nullptr;
  void Start() override { seen->push_back("Start"); }
  void FixedUpdate() override { seen->push_back("FixedUpdate"); }
  void Update() override { seen->push_back("Update"); }
  void LateUpdate() override { seen->push_back("LateUpdate"); }
};

TEST(EngineTest, SystemsRunAtTheirNamedPointsInInstallOrder) {
  std::vector<std::string> seen;
  {
    Engine engine;
    engine.Install(std::make_unique<RecordingSystem>(seen, "a"));
    // Install keeps one service per type and would refuse a second RecordingSystem, so b goes in
    // as a plain system.
    engine.AddSystem(std::make_unique<RecordingSystem>(seen, "b"));
    engine.scene().CreateObject("P").AddComponent<Probe>().seen = &seen;
    // One frame holding exactly one physics step of 0.02 s.
    engine.Step(0.025);
    // Start comes after BeginFrame and before the first FixedUpdate, and in each phase a precedes
    // b. LateUpdate sits between Animate and Draw, which lets a component correct animated values
    // before they are drawn.
    const std::vector<std::string> frame = {
        "a BeginFrame",    "b BeginFrame",   "Start",           "FixedUpdate",   "a FixedStep",
        "b FixedStep",     "a AfterFixedStep", "b AfterFixedStep", "a PublishInput", "b PublishInput",
        "Update",          "a AfterUpdate",  "b AfterUpdate",   "a AfterRoutines", "b AfterRoutines",
        "a Animate",       "b Animate",      "LateUpdate",      "a Draw",        "b Draw",
        "a EndFrame",      "b EndFrame"};
    EXPECT_EQ(seen, frame);
    seen.clear();
  }
  // Services and systems go in the reverse order of installation.
  EXPECT_EQ(seen, (std::vector<std::string>{"b gone", "a gone"}));
}

// A plain type with no engine base class, which shows that a service need not be a system.
struct Greeter {
  explicit Greeter(std::string w) : word(std::move(w)) {}
  std::string word;
};

TEST(EngineTest, ServicesAreFoundByTypeAndCanBeReplaced) {
  Engine engine;
  EXPECT_EQ(engine.Find<Greeter>(), nullptr);
  engine.Install(std::make_unique<Greeter>("hello"));
  EXPECT_EQ(engine.Get<Greeter>().word, "hello");
  engine.Replace(std::make_unique<Greeter>("welcome"));
  EXPECT_EQ(engine.Get<Greeter>().word, "welcome");

  CaptureSink log;
  engine.log().AddSink(&log);
  engine.Install(std::make_unique<Greeter>("again"));  // one per type: the first stays
  EXPECT_EQ(engine.Get<Greeter>().word, "welcome");
  EXPECT_TRUE(log.Contains("installed twice"));
  // The sink was declared after the engine and dies first, so the engine must let go of it here.
  engine.log().RemoveSink(&log);
}

TEST(EngineTest, AMissingServiceIsAProgrammingError) {
  Engine engine;
  // The statement runs in a child process, and the text is matched against what that process
  // writes to stderr.
  EXPECT_DEATH(engine.Get<Greeter>(), "never installed");
}

}  // namespace
}  // namespace rb::test
