#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rb {

// The names scene files use for widget modes. Each enum has one spelling per value, the same
// in code and data; a name outside the list is a load error (through the widget's CheckData),
// never a silent default.

/// Where a text sits in its rectangle: "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
/// "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight".
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

/// How an Image draws its sprite: "Simple" (stretched over the rect), "Sliced" (9-slice: the
/// sprite's borders keep their size, the middle stretches), "Filled" (cut by fillAmount).
enum class ImageType { Simple, Sliced, Filled };

/// How a "Filled" image is cut: "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360".
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

/// How a screen canvas scales to the screen: "Expand" (the whole reference area is always on
/// screen, the canvas grows along the longer side), "Shrink" (the reference area always
/// covers the screen), "MatchWidthOrHeight" (a log blend set by matchWidthOrHeight).
enum class ScreenMatchMode { Expand, Shrink, MatchWidthOrHeight };

/// The value named `name`, or nullopt for a name outside the list (case matters).
std::optional<TextAnchor> ParseTextAnchor(std::string_view name);
std::optional<ImageType> ParseImageType(std::string_view name);
std::optional<FillMethod> ParseFillMethod(std::string_view name);
std::optional<ScreenMatchMode> ParseScreenMatchMode(std::string_view name);

/// The one spelling of each value, as scene files write it.
std::string_view NameOf(TextAnchor anchor);
std::string_view NameOf(ImageType type);
std::string_view NameOf(FillMethod method);
std::string_view NameOf(ScreenMatchMode mode);

/// Horizontal share of an anchor: 0 left, 0.5 centre, 1 right.
float HorizontalShare(TextAnchor anchor);
/// Vertical share of an anchor, from the top: 0 upper, 0.5 middle, 1 lower.
float VerticalShareFromTop(TextAnchor anchor);

/// "unknown <what> \"<name>\" (one of A, B, ...)": the CheckData line for a bad name.
std::string UnknownNameProblem(std::string_view what, std::string_view name,
                               std::string_view known);

}  // namespace rb
