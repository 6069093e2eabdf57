#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Fields.h"

namespace rb {

void Canvas::Describe(Fields& f) {
  f.Value("renderMode", renderMode);
  f.Value("sortingOrder", sortingOrder);
}

void Canvas::Awake() {
  if (renderMode != kScreen && renderMode != kWorld)
    engine().log().Error("Canvas \"" + gameObject().Path() + "\": unknown render mode \"" + renderMode +
                         "\", drawn as screen");
}

}  // namespace rb
