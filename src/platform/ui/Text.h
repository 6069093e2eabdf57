#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

/// A UI label. The front end draws it; the game changes it through SetText.
class Text : public Component {
 public:
  /// Size in canvas units.
  int fontSize = 14;
  Color color{0.196f, 0.196f, 0.196f, 1.0f};
  /// Placement in the rectangle, e.g. "UpperLeft", "MiddleCenter", "LowerRight".
  std::string alignment = "UpperLeft";

  /// The shown string, UTF-8.
  const std::string& text() const { return m_text; }
  /// Replaces the shown string; called by game code (counters, timers).
  void SetText(std::string text) { m_text = std::move(text); }

  void Describe(Fields& fields) override;

 private:
  std::string m_text;
};

}  // namespace rb
