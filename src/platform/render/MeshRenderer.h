#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/render/Primitives.h"

namespace rb {

class Model;
class Material;

/// Makes its object visible: either a built-in primitive shape or a model (or one node's
/// subtree of it), in the object's space. The renderer reads these fields every frame; the
/// component itself does nothing at run time. Idle motion (bob, spin) moves only the drawing:
/// colliders and game logic see the object where its transform is.
///
/// The drawing's object-space matrix (see LocalMatrix) is, applied to a model or mesh point:
///   translate(center + bob) * rotateY(spin) * scale(model ? size : 1)
/// and the primitive mesh itself is built at `size` metres by BuildPrimitive.
class MeshRenderer : public Component {
 public:
  /// Shape name ("box", "sphere", "capsule", "cylinder", "cone", "plane"); empty when a model
  /// is given.
  std::string primitive;
  /// Metres: the primitive's extents (see BuildPrimitive); for a model, a scale factor on the
  /// model's own metres (1, 1, 1 keeps it as authored).
  Vec3 size{1, 1, 1};
  /// Offset of the drawing from the object's origin, metres, object space (e.g. a box whose
  /// bottom should sit on the object's position: center (0, size.y / 2, 0)).
  Vec3 center{0, 0, 0};
  /// Model asset (assets/models/<name>.glb), or nullptr for a primitive.
  Model* model = nullptr;
  /// Optional node name: draw only that node's subtree, as if the node were the model's
  /// root (its ancestors' transforms are dropped, its own local transform is kept).
  std::string node;
  /// Optional: overrides every colour of the model; a primitive without one draws in the
  /// default material (RenderAssets::DefaultMaterial).
  Material* material = nullptr;
  bool castShadows = true;
  bool receiveShadows = true;
  /// Idle motion for pickups, drawing only. Vertical bob amplitude in metres (the drawing
  /// moves between -bobHeight and +bobHeight about `center`), over `bobPeriod` seconds
  /// (<= 0: no bob); spin about the object's up axis in degrees per second (positive turns
  /// +Z toward +X).
  float bobHeight = 0;
  float bobPeriod = 1;
  float spinSpeed = 0;

  /// The parsed `primitive`, nullopt when empty or unknown (CheckData refuses unknown ones).
  std::optional<PrimitiveShape> Shape() const;
  /// Index of `node` in the model, -1 when `node` is empty (the whole model) or unknown.
  int NodeIndex() const;
  /// The drawing's matrix in object space at `seconds` of game time (Time's game clock),
  /// following the formula above. The renderer multiplies it onto the object's LocalToWorld.
  Mat4 LocalMatrix(double seconds) const;
  /// Bob offset along the object's Y at `seconds`, metres.
  float BobOffset(double seconds) const;
  /// Spin angle about the object's Y at `seconds`, degrees in [0, 360).
  float SpinAngle(double seconds) const;

  void Describe(Fields& f) override;
  /// Unknown primitive, neither primitive nor model, both, or a node the model lacks.
  std::string CheckData() const override;
};

}  // namespace rb
