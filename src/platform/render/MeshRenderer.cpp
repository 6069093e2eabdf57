/*
 * Works out where a MeshRenderer's drawing sits at a given time and checks its authored fields.
 * LocalMatrix combines BobOffset and SpinAngle, which depend only on the fields and the time
 * passed in, so no animation state is kept between frames. CheckData reports the first problem it
 * finds, or an empty string.
 */
#include "platform/render/MeshRenderer.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/core/Fields.h"
#include "platform/math/Rotation.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"

namespace rb {

std::optional<PrimitiveShape> MeshRenderer::Shape() const { return ParsePrimitiveShape(primitive); }

int MeshRenderer::NodeIndex() const { return model && !node.empty() ? model->FindNode(node) : -1; }

float MeshRenderer::BobOffset(double seconds) const {
  // The negated test also catches a NaN period, and a zero period never reaches the division
  // below.
  if (bobHeight == 0 || !(bobPeriod > 0)) return 0;
  // With height 0.2 and period 2, half a second is a quarter turn of the sine and gives +0.2.
  return bobHeight * static_cast<float>(std::sin(glm::two_pi<double>() * seconds / bobPeriod));
}

float MeshRenderer::SpinAngle(double seconds) const {
  // In double: after hours of play float degrees would lose whole steps.
  double angle = std::fmod(static_cast<double>(spinSpeed) * seconds, 360.0);
  // std::fmod keeps the sign of its first argument: a speed of -90 after one second gives -90,
  // which becomes 270.
  if (angle < 0) angle += 360.0;
  // A double just under 360, such as 359.99999, rounds up to 360 as a float, so it is wrapped to 0
  // to stay in the half-open range.
  return static_cast<float>(angle) >= 360.0f ? 0.0f : static_cast<float>(angle);
}

Mat4 MeshRenderer::LocalMatrix(double seconds) const {
  const Vec3 offset = center + Vec3(0, BobOffset(seconds), 0);
  Mat4 m = glm::mat4_cast(spinSpeed != 0 ? AngleAxis(SpinAngle(seconds), kUp) : IdentityQuat());
  if (model) {
    // Scaling the rotation's columns applies size along the model's own axes before the spin. A
    // primitive skips this because its mesh is already built at size.
    m[0] *= size.x;
    m[1] *= size.y;
    m[2] *= size.z;
  }
  m[3] = Vec4(offset, 1);
  return m;
}

void MeshRenderer::Describe(Fields& f) {
  f.Value("primitive", primitive);
  f.Value("size", size);
  f.Value("center", center);
  f.Ref("model", model);
  f.Value("node", node);
  f.Ref("material", material);
  f.Value("castShadows", castShadows);
  f.Value("receiveShadows", receiveShadows);
  f.Value("bobHeight", bobHeight);
  f.Value("bobPeriod", bobPeriod);
  f.Value("spinSpeed", spinSpeed);
}

std::string MeshRenderer::CheckData() const {
  if (!primitive.empty() && !Shape())
    return "unknown primitive \"" + primitive +
           "\" (known: box, sphere, capsule, cylinder, cone, plane)";
  if (primitive.empty() && !model) return "give a \"primitive\" or a \"model\" to draw";
  if (!primitive.empty() && model)
    return "give a \"primitive\" or a \"model\", not both (primitive \"" + primitive +
           "\", model " + model->name() + ")";
  if (!node.empty() && !model) return "\"node\" \"" + node + "\" needs a \"model\"";
  if (!node.empty() && model->FindNode(node) < 0)
    return "model " + model->name() + " has no node \"" + node + "\"";
  // Written as a negated >= so that a NaN component is refused too; zero is accepted.
  if (!(size.x >= 0 && size.y >= 0 && size.z >= 0)) return "\"size\" must not be negative";
  return {};
}

}  // namespace rb
