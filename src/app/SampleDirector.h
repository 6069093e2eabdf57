#pragma once

#include <string>

#include "platform/core/Component.h"

namespace rb {

class Text;
class Slider;
class Prefab;

/// Runs the small sample scene that stands in until the game's own scenes exist: counts
/// down on screen, drops a template each second, follows its volume slider and quits.
class SampleDirector : public Component {
 public:
  Text* countdownText = nullptr;
  Slider* volumeSlider = nullptr;
  const Prefab* spark = nullptr;
  int seconds = 5;

  void Describe(Fields& f) override;
  void Start() override;

  /// Button handlers.
  void QuitNow();
  void VolumeChanged();

 private:
  Routine Countdown();
};

}  // namespace rb
