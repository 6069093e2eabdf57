/*
 * Builds the rig as glTF data in memory, nodes first and then one clip after another.
 */
#include "platform/render/RigModel.h"

#include <utility>

namespace rb::test {

TinyGlb MakeRig() {
  TinyGlb glb;
  const int mesh =
      glb.Triangle("Arm", {0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}, {0, 0, 1}, {1, 1, 1, 1});
  // Root names child 1 before Arm exists, so this order must stay: it also yields kRigRoot = 0 and
  // kRigArm = 1, which the channels below rely on.
  glb.Node("Root", {0, 1, 0}, {1, 0, 0, 0}, {1});
  glb.Node("Arm", {0, 0.5f, 0}, {1, 0, 0, 0}, {}, mesh);
  const Quat q = glm::angleAxis(glm::radians(90.0f), Vec3(1, 0, 0));
  glb.Clip("Swing");
  glb.Channel(1, "rotation", {0, 1, 2}, {0, 0, 0, 1, q.x, q.y, q.z, q.w, 0, 0, 0, 1});
  glb.Clip("Lift");
  glb.Channel(1, "translation", {0, 1}, {0, 0, 0, 0, 2, 0});
  glb.Clip("Hop");
  glb.Channel(0, "translation", {0, 0.25f, 0.5f}, {0, 1, 0, 0, 1, 4, 0, 1, 4}, "STEP");
  for (auto [name, y] : {std::pair{"Idle", 1.0f}, {"Walk", 3.0f}, {"Run", 7.0f}}) {
    glb.Clip(name);
    glb.Channel(1, "translation", {0}, {0, y, 0});
  }
  return glb;
}

}  // namespace rb::test
