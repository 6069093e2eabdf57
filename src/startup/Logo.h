#pragma once

#include "platform/core/Component.h"

namespace rb {

/// Splash variant that waits for the application's 180th frame, then loads "Menu".
class Logo : public Component {
 public:
  /// Frames drawn since launch (not since the scene began) before the menu is loaded.
  static constexpr int kMenuFrame = 180;

  void Start() override;

 private:
  /// Checks the frame counter once per frame, starting in the frame the component starts.
  Routine LoadMenu();
};

}  // namespace rb
