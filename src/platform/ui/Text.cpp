/*
 * Ties the label's members to their scene field names, checks them, and converts between the
 * alignment name and TextAnchor. The name itself is what is stored and anchor() parses it on each
 * call, so CheckData can still quote a misspelt one.
 */
#include "platform/ui/Text.h"

#include "platform/core/Fields.h"

namespace rb {

TextAnchor Text::anchor() const {
  return ParseTextAnchor(alignment).value_or(TextAnchor::UpperLeft);
}

void Text::SetAnchor(TextAnchor anchor) { alignment = std::string(NameOf(anchor)); }

void Text::Describe(Fields& f) {
  f.Value("text", m_text);
  f.Value("fontSize", fontSize);
  f.Value("minFontSize", minFontSize);
  f.Value("wrap", wrap);
  f.Value("color", color);
  f.Value("alignment", alignment);
  f.Value("outlineColor", outlineColor);
  f.Value("outlineWidth", outlineWidth);
  f.Value("shadowColor", shadowColor);
  f.Value("shadowOffset", shadowOffset);
  f.Value("language", language);
}

// Returns the first problem found, or an empty string when there is none. A minFontSize above
// fontSize is accepted.
std::string Text::CheckData() const {
  if (!ParseTextAnchor(alignment))
    return UnknownNameProblem("alignment", alignment,
                              "UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, "
                              "MiddleRight, LowerLeft, LowerCenter, LowerRight");
  if (fontSize < 1) return "fontSize must be at least 1";
  if (minFontSize < 1) return "minFontSize must be at least 1";
  if (outlineWidth < 0) return "outlineWidth must not be negative";
  return {};
}

}  // namespace rb
