#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/UiEnums.h"

namespace rb {

/// A UI label. The front end shapes and draws it inside its RectTransform's rect; the game
/// changes it through SetText. Sizes are canvas units (reference pixels of a screen canvas).
class Text : public Component {
 public:
  /// Size in canvas units.
  int fontSize = 14;
  /// A text that does not fit its rect at fontSize is drawn smaller, down to this size (long
  /// translations keep inside their button). Equal to (or above) fontSize: never shrinks.
  int minFontSize = 10;
  /// Lines break at word (or, for CJK, character) boundaries to stay inside the rect's width;
  /// false keeps each line whole, running past the rect.
  bool wrap = true;
  Color color{0.196f, 0.196f, 0.196f, 1.0f};
  /// Placement in the rectangle, one of the TextAnchor names ("UpperLeft", "MiddleCenter",
  /// "LowerRight", ...). Scene files set the name; read it through anchor().
  std::string alignment = "UpperLeft";
  /// An outline around each glyph, for text over the 3D world; drawn when outlineWidth > 0
  /// and outlineColor's alpha > 0. Width in canvas units.
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;
  /// A copy of the text in shadowColor drawn behind it, moved by shadowOffset (canvas units,
  /// x right, y up: {2, -2} is down and to the right); drawn when shadowColor's alpha > 0.
  Color shadowColor{0, 0, 0, 0};
  Vec2 shadowOffset{2, -2};
  /// BCP-47 language of the text ("ja", "zh", "ar", ...), set by the translation that wrote
  /// it; the front end picks the font face for Han characters by it. Empty: unknown.
  std::string language;

  /// The shown string, UTF-8.
  const std::string& text() const { return m_text; }
  /// Replaces the shown string; called by game code (counters, timers).
  void SetText(std::string text) { m_text = std::move(text); }
  /// Sets the language hint (see `language`).
  void SetLanguage(std::string tag) { language = std::move(tag); }

  /// The parsed alignment; UpperLeft for a name outside the list (which CheckData refuses).
  TextAnchor anchor() const;
  void SetAnchor(TextAnchor anchor);

  void Describe(Fields& fields) override;
  /// Refuses an unknown alignment name and sizes below 1.
  std::string CheckData() const override;

 private:
  std::string m_text;
};

}  // namespace rb
