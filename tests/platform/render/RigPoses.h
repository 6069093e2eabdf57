#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/math/Math.h"
#include "platform/render/Model.h"
#include "platform/render/RigModel.h"

namespace rb::test {

/// The test rig (RigModel.h) loaded as a Model; null, with a failed expectation, if it does
/// not load.
inline std::unique_ptr<Model> Rig() {
  const std::string bytes = MakeRig().Bytes();
  std::string error;
  auto model = Model::FromGlb({bytes.begin(), bytes.end()}, "Rig", "Rig.glb", error);
  EXPECT_NE(model, nullptr) << error;
  return model;
}

/// Angle of a rotation about X, degrees (the arm only ever turns about X here).
inline float XDegrees(Quat q) { return glm::degrees(2 * std::atan2(q.x, q.w)); }

}  // namespace rb::test
