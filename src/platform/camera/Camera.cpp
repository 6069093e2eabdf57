/*
 * Exposes the camera's view settings as named fields for scene files and tools.
 */
#include "platform/camera/Camera.h"

#include "platform/core/Fields.h"

namespace rb {

void Camera::Describe(Fields& f) {
  f.Value("fieldOfView", fieldOfView);
  f.Value("nearClip", nearClip);
  f.Value("farClip", farClip);
  f.Value("background", background);
}

}  // namespace rb
