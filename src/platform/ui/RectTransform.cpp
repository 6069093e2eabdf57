#include "platform/ui/RectTransform.h"

#include "platform/core/Fields.h"

namespace rb {

void RectTransform::Describe(Fields& f) {
  f.Value("anchorMin", anchorMin);
  f.Value("anchorMax", anchorMax);
  f.Value("pivot", pivot);
  f.Value("sizeDelta", sizeDelta);
  f.Value("anchoredPosition", anchoredPosition);
}

}  // namespace rb
