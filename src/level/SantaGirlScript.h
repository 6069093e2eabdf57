#pragma once

#include <string>

#include <vector>

#include "platform/core/Component.h"

namespace rb {

class Animator;
class AudioClip;
class AudioSource;
class ScoresControl;

/// A captive held by guard enemies; released (dancing, counted out of the level's captives)
/// when its last guard dies.
class SantaGirlScript : public Component {
 public:
  static constexpr float kVolume = 0.04f;

  AudioClip* heldClip = nullptr;
  AudioClip* freedClip = nullptr;
  std::vector<GameObject*> guards;
  int remainingGuards = 0;

  /// A dying guard lowered `remainingGuards`; at zero the captive goes free.
  void UpdateEnemies();
  bool released() const { return m_released; }

  void Describe(Fields& f) override;
  /// Refuses a scene without the level's hub.
  std::string CheckData() const override;
  void Awake() override;
  void Start() override;

 private:
  void Release();

  AudioSource* m_audioSource = nullptr;
  ScoresControl* m_scoresControl = nullptr;
  Animator* m_animator = nullptr;
  bool m_released = false;
};

}  // namespace rb
