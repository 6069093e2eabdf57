#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace rb {

class Image;

/// The loading screen between the menu and a level: shows the banner and one random hint,
/// fills its bar in random timed steps (asking for one interstitial once it passes 60 %),
/// then hides the banner and loads the level named by MainMenuScript::selectedLevel. The bar
/// is cosmetic: the level itself loads in one step once the bar is full.
class LoadingScript : public Component {
 public:
  /// Fill from which the level is loaded (the bar counts as full).
  static constexpr float kFullFill = 0.99f;
  /// Fill from which the one interstitial of a visit is asked for.
  static constexpr float kInterstitialFill = 0.6f;
  /// Shortest wait before a fill step, in seconds of game time (drawn inclusively).
  static constexpr float kMinStepWait = 0.9f;
  /// Longest wait before a fill step, in seconds of game time (drawn inclusively).
  static constexpr float kMaxStepWait = 1.9f;
  /// Least fill one step adds (drawn inclusively); five steps are needed to fill the bar.
  static constexpr float kMinStepFill = 0.09f;
  /// Most fill one step adds (drawn inclusively); four steps reach at most 0.88.
  static constexpr float kMaxStepFill = 0.22f;

  /// Index into `hints` of the panel shown by the last ShowHint.
  int hintIndex = 0;
  /// True once this visit has asked for its interstitial.
  bool interstitialShown = false;
  /// The bar; its fill amount, 0 to 1, is the bar's length.
  Image* loadingBar = nullptr;
  /// Hint panels; exactly one is shown. Must not be empty.
  std::vector<GameObject*> hints;

  void Describe(Fields& f) override;
  /// Scene start: banner, listener volume from "Mute"/"Music", a hint, an empty bar, and the
  /// fill routine.
  void Awake() override;
  /// Hides every hint, then shows one drawn uniformly; bindable by a scene.
  void ShowHint();

 private:
  Routine FillLoadingBar();
  void ShowInterstitialOnce();
};

}  // namespace rb
