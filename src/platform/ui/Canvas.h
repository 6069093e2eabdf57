#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace rb {

/// Marks the root of a UI tree. A screen canvas overlays the view; a world canvas sits in
/// the scene like any object (health bars over heads).
class Canvas : public Component {
 public:
  /// Overlay on the view, in pixels.
  static constexpr std::string_view kScreen = "screen";
  /// Placed in the scene, in world units.
  static constexpr std::string_view kWorld = "world";

  /// kScreen or kWorld; anything else is reported at Awake and drawn as a screen canvas.
  std::string renderMode{kScreen};
  /// Canvases draw in increasing order; higher ones cover lower ones.
  int sortingOrder = 0;

  /// True for a world canvas; read by the front end.
  bool IsWorldSpace() const { return renderMode == kWorld; }

  void Describe(Fields& fields) override;
  void Awake() override;
};

}  // namespace rb
