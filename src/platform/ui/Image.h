#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/UiEnums.h"

namespace rb {

class Sprite;

/// A UI picture: a sprite (or a plain rectangle) tinted by `color`, stretched, 9-sliced or
/// partly filled (bars, cooldown rings). On a world canvas it is a bar the 3D renderer draws.
class Image : public Component {
 public:
  /// Tint multiplied with the sprite (or the rectangle's colour when there is none).
  Color color{1, 1, 1, 1};
  /// The sprite drawn; null draws a plain rectangle of `color`. Scene files name it
  /// ("sprite": "Panel" finds assets/sprites/Panel.png); a missing file fails the load.
  Sprite* sprite = nullptr;
  /// One of the ImageType names: "Simple", "Sliced", "Filled" (scene field "imageType": a
  /// component's "type" names the component). Read through drawType().
  std::string imageType = "Simple";
  /// One of the FillMethod names, used by "Filled" (and by world-canvas bars): "Horizontal",
  /// "Vertical", "Radial90", "Radial180", "Radial360". Read through method().
  std::string fillMethod = "Radial360";
  /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  /// Radial90: the corner 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
  /// Radial180 and Radial360: the edge 0 bottom, 1 left, 2 top, 3 right.
  int fillOrigin = 0;
  /// Radial fills grow clockwise (else counter-clockwise).
  bool fillClockwise = true;
  /// Takes pointer presses: a press on it goes to the nearest Button, Toggle or Slider on it
  /// or its ancestors, or stops there (a modal backdrop blocks what lies under it). True by
  /// default, also for a fully transparent image: an invisible blocker is a deliberate tool.
  /// Set false on decorations that must let presses through.
  bool raycastTarget = true;

  /// Shown fraction, 0..1.
  float fillAmount() const;
  /// Clamped to 0..1; NaN counts as 0.
  void SetFillAmount(float amount);

  /// The parsed type; Simple for a name outside the list (which CheckData refuses).
  ImageType drawType() const;
  /// The parsed fill method; Radial360 for a name outside the list (which CheckData refuses).
  FillMethod method() const;

  void Describe(Fields& fields) override;
  /// Refuses unknown type or fill method names and a fill origin outside its method's range.
  std::string CheckData() const override;
  void Awake() override;

 private:
  float m_fillAmount = 1;
};

}  // namespace rb
