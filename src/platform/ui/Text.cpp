#include "platform/ui/Text.h"

#include "platform/core/Fields.h"

namespace rb {

void Text::Describe(Fields& f) {
  f.Value("text", m_text);
  f.Value("fontSize", fontSize);
  f.Value("color", color);
  f.Value("alignment", alignment);
}

}  // namespace rb
