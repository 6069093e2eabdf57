/*
 * Runs the sample's countdown as a routine that waits one second between numbers, and handles its
 * quit button and volume slider.
 */
#include "app/SampleDirector.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/math/Rotation.h"
#include "platform/core/Fields.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace rb {

void SampleDirector::Describe(Fields& f) {
  f.Ref("countdownText", countdownText);
  f.Ref("volumeSlider", volumeSlider);
  f.Ref("spark", spark);
  f.Value("seconds", seconds);
  f.Handler("QuitNow", &SampleDirector::QuitNow);
  f.Handler("VolumeChanged", &SampleDirector::VolumeChanged);
}

void SampleDirector::Start() {
  engine().log().Info("Sample scene started");
  StartRoutine(Countdown());
}

Routine SampleDirector::Countdown() {
  // With `seconds` at 5 this shows 5, 4, 3, 2, 1 and then 0, and quits after 5 s. At zero or below
  // the loop is skipped and the game quits at once.
  for (int left = seconds; left > 0; --left) {
    if (countdownText) countdownText->SetText(std::to_string(left));
    engine().log().Info("Sample: " + std::to_string(left) + " s left");
    if (spark) {
      float angle = engine().random().Range(0.0f, 360.0f);
      // One angle turns both the offset and the spark, which therefore lands on a circle of radius
      // 2 at height 1 and is rotated to match. It lives 1.5 s, so it overlaps the next one by half
      // a second.
      GameObject* s = scene().Instantiate(*spark, Euler(0, angle, 0) * Vec3(0, 1, 2), Euler(0, angle, 0));
      if (s) Destroy(s, 1.5);
    }
    co_await Seconds(1);
  }
  if (countdownText) countdownText->SetText("0");
  engine().log().Info("Sample: done");
  QuitNow();
}

void SampleDirector::QuitNow() { engine().Quit(); }

void SampleDirector::VolumeChanged() {
  if (volumeSlider) engine().audio().SetListenerVolume(volumeSlider->value());
}

}  // namespace rb
