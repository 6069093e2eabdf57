#pragma once

#include "platform/core/Component.h"

namespace rb {

/// Splash variant that loads "Menu" a fixed 2.5 seconds of game time after it starts.
class LogoLoad : public Component {
 public:
  /// Seconds of game time between the component's start and the menu load.
  static constexpr double kDelay = 2.5;

  void Describe(Fields& f) override;
  void Start() override;
  /// Loads "Menu" (at the end of the frame); scheduled by Start, bindable by a scene.
  void LoadMenu();
};

}  // namespace rb
