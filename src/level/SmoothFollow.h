#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

/// Keeps an object at a target's position, optionally smoothed and with per-axis locks, and
/// shows or hides one object with a key (H unless the scene picks another).
class SmoothFollow : public Component {
 public:
  static constexpr float kSmoothTime = 0.3f;
  /// The H key, as the keyboard publishes it.
  static constexpr const char* kDefaultToggleKey = "Key.H";

  bool m_KeepX = false;
  float m_OffsetX = 0;
  bool m_KeepY = false;
  bool m_KeepZ = false;
  bool m_SmoothPosition = false;
  Transform* m_FollowTarget = nullptr;
  GameObject* m_ToggledObject = nullptr;
  Vec3 m_Velocity{0.5f, 0.5f, 0.5f};
  bool m_ToggleState = true;
  /// Button name whose press flips m_ToggledObject.
  std::string m_ToggleKey = kDefaultToggleKey;

  void Describe(Fields& f) override;
  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  Transform* m_Self = nullptr;
};

}  // namespace rb
