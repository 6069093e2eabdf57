#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

/// A view into the world. The object tagged "MainCamera" is the one the front end draws
/// from; looks along its object's forward (+Z).
class Camera : public Component {
 public:
  /// Vertical field of view, degrees.
  float fieldOfView = 60;
  float nearClip = 0.3f;
  float farClip = 1000;
  Color background{0.45f, 0.6f, 0.8f, 1};

  void Describe(Fields& f) override;
};

}  // namespace rb
