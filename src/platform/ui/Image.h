#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

/// A UI picture, optionally partly filled (bars, cooldown rings).
class Image : public Component {
 public:
  /// Tint multiplied with the sprite.
  Color color{};
  /// Sprite asset name; empty draws a plain rectangle of `color`.
  std::string sprite;
  /// How a partial fill is cut: "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360".
  std::string fillMethod = "Radial360";

  /// Shown fraction, 0..1.
  float fillAmount() const;
  /// Clamped to 0..1; NaN counts as 0.
  void SetFillAmount(float amount);

  void Describe(Fields& fields) override;
  void Awake() override;

 private:
  float m_fillAmount = 1;
};

}  // namespace rb
