/*
 * Converts the interface enums to and from their scene names by position: a name's index in its
 * table is the enum's numeric value. The anchor shares rest on the same numbering, read as a grid
 * of three rows by three columns.
 */
#include "platform/ui/UiEnums.h"

#include <array>
#include <cstddef>

namespace rb {

namespace {

// The order must match TextAnchor exactly, as must the tables below with their enums; a name out
// of place would make parsing and NameOf return the wrong value.
constexpr std::array<std::string_view, 9> kAnchorNames = {
    "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
constexpr std::array<std::string_view, 3> kTypeNames = {"Simple", "Sliced", "Filled"};
constexpr std::array<std::string_view, 5> kFillNames = {"Horizontal", "Vertical", "Radial90",
                                                        "Radial180", "Radial360"};
constexpr std::array<std::string_view, 3> kMatchNames = {"Expand", "Shrink", "MatchWidthOrHeight"};

// N is deduced from the table, but E appears only in the result, so callers must name it. "Sliced"
// is found at index 1 and becomes ImageType::Sliced.
template <class E, std::size_t N>
std::optional<E> Parse(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace

std::optional<TextAnchor> ParseTextAnchor(std::string_view name) {
  return Parse<TextAnchor>(kAnchorNames, name);
}
std::optional<ImageType> ParseImageType(std::string_view name) {
  return Parse<ImageType>(kTypeNames, name);
}
std::optional<FillMethod> ParseFillMethod(std::string_view name) {
  return Parse<FillMethod>(kFillNames, name);
}
std::optional<ScreenMatchMode> ParseScreenMatchMode(std::string_view name) {
  return Parse<ScreenMatchMode>(kMatchNames, name);
}

// The index is not checked, so the value must be a real enumerator. The view refers to a constant
// table and stays valid.
std::string_view NameOf(TextAnchor anchor) {
  return kAnchorNames[static_cast<std::size_t>(anchor)];
}
std::string_view NameOf(ImageType type) { return kTypeNames[static_cast<std::size_t>(type)]; }
std::string_view NameOf(FillMethod method) { return kFillNames[static_cast<std::size_t>(method)]; }
std::string_view NameOf(ScreenMatchMode mode) {
  return kMatchNames[static_cast<std::size_t>(mode)];
}

// The remainder is the column: MiddleRight is 5, 5 % 3 = 2, giving a share of 1.
float HorizontalShare(TextAnchor anchor) {
  return static_cast<float>(static_cast<std::size_t>(anchor) % 3) * 0.5f;
}

// The integer quotient is the row, so the division must happen before the cast to float:
// MiddleRight gives 5 / 3 = 1, a share of 0.5.
float VerticalShareFromTop(TextAnchor anchor) {
  return static_cast<float>(static_cast<std::size_t>(anchor) / 3) * 0.5f;
}

std::string UnknownNameProblem(std::string_view what, std::string_view name,
                               std::string_view known) {
  return "unknown " + std::string(what) + " \"" + std::string(name) + "\" (one of " +
         std::string(known) + ")";
}

}  // namespace rb
