#pragma once

#include "platform/math/Math.h"
#include "platform/render/TinyGlb.h"

namespace rb::test {

/// A small model file: a parent listed after its child (glTF allows any order), an arbitrary
/// turn, one triangle, and a clip on both nodes.
struct SampleGlb {
  TinyGlb glb;
  Quat turn = glm::angleAxis(glm::radians(40.0f), glm::normalize(Vec3(1, 2, 0.5f)));
  Quat key = glm::angleAxis(glm::radians(-70.0f), glm::normalize(Vec3(0.2f, -1, 3)));
  SampleGlb() {
    const int mesh = glb.Triangle("Blade", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                  {0.8f, 0.4f, 0.2f, 1}, {0, 0.5f, 0}, 0.3f);
    glb.Node("Child", {0.5f, 0, 0}, {1, 0, 0, 0}, {}, mesh);
    glb.Node("Root", {1, 2, 3}, turn, {0});
    glb.Clip("Wave");
    glb.Channel(0, "rotation", {0, 1}, {0, 0, 0, 1, key.x, key.y, key.z, key.w});
    glb.Channel(1, "translation", {0, 0.5f}, {1, 2, 3, 4, 5, 6}, "STEP");
  }
};

}  // namespace rb::test
