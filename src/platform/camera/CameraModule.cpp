/*
 * Makes the Camera component available to scene files under the name "Camera".
 */
#include "platform/camera/CameraModule.h"

#include "platform/camera/Camera.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"

namespace rb {

void InstallCameraModule(Engine& engine) { engine.components().Register<Camera>("Camera"); }

}  // namespace rb
