#pragma once

#include <string>

#include "platform/core/Component.h"

namespace rb {

class Text;
class Slider;
class Prefab;

/// Runs the small sample scene, which the program starts only when the assets folder has no
/// splash scene or when it is named on the command line (a check of the engine alone): counts
/// down `seconds` on screen, drops a short-lived template each second, follows its volume
/// slider and quits at zero.
class SampleDirector : public Component {
 public:
  Text* countdownText = nullptr;
  Slider* volumeSlider = nullptr;
  const Prefab* spark = nullptr;
  int seconds = 5;

  void Describe(Fields& f) override;
  void Start() override;

  /// The quit button's handler.
  void QuitNow();
  /// The volume slider's handler: the slider's value becomes the listener volume.
  void VolumeChanged();

 private:
  Routine Countdown();
};

}  // namespace rb
