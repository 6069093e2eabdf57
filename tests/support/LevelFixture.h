#pragma once

#include <stdexcept>
#include <string>

#include "app/App.h"
#include "level/FreeLookCam.h"
#include "level/ScoresControl.h"
#include "level/TeacherAI.h"
#include "level/ThirdPersonCharacter.h"
#include "level/ThirdPersonUserControl.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/input/TouchControls.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "platform/scene/Assets.h"
#include "platform/store/SettingsStore.h"
#include "state/SavedKeys.h"
#include "support/EngineFixture.h"
#include "support/GameStatics.h"
#include "support/StoreSeeding.h"

namespace rb::test {

/// The fixture level, loaded on a store that the menu has initialised, with a code-built
/// "Menu" scene so that the ways out of the level can be seen arriving.
class LevelFixture : public EngineTest {
 protected:
  LevelFixture() { ResetGameStatics(); }
  ~LevelFixture() override {
    ShutDown();
    ResetGameStatics();
  }

  /// Seeds the store as a first menu start would, applies `prepare`, loads the level and
  /// runs one frame (every Start has run).
  template <class Prepare>
  void LoadLevel(Prepare prepare) {
    RegisterGameComponents(engine().components());
    engine().assets().RegisterScene("Menu", [](Scene&) {});
    SeedFirstRun(engine().settings());
    prepare(engine().settings());
    // Thrown, not asserted: a test cannot go on without its level, and gtest reports it.
    if (!engine().LoadSceneNow("Fixture"))
      throw std::runtime_error("the fixture level does not load: " + logLines().Lines().back().text);
    Frames(1);
  }
  void LoadLevel() {
    LoadLevel([](SettingsStore&) {});
  }

  GameObject& PlayerObject() { return *scene().FindByPath("Player"); }
  ThirdPersonCharacter& Player() { return *PlayerObject().GetComponent<ThirdPersonCharacter>(); }
  ThirdPersonUserControl& Input() { return *PlayerObject().GetComponent<ThirdPersonUserControl>(); }
  Animator& PlayerAnimator() { return *PlayerObject().GetComponent<Animator>(); }
  ScoresControl& Hub() { return *scene().FindByPath("Canvas")->GetComponent<ScoresControl>(); }
  FreeLookCam& Rig() { return *scene().FindByPath("FreeLookCameraRig")->GetComponent<FreeLookCam>(); }
  GameObject& EnemyObject(const std::string& name) { return *scene().FindByPath("Enemies/" + name); }
  TeacherAI& Enemy(const std::string& name) { return *EnemyObject(name).GetComponent<TeacherAI>(); }
};

}  // namespace rb::test
