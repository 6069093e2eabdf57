#pragma once

#include "platform/core/Component.h"

namespace rb {

/// Marks part of a level for the navmesh build. With ignoreFromBuild on, every collider on
/// this object and on all of its descendants is left out of the mesh, as if it were not
/// there: for solid bodies that stand on the floor but move or vanish during play (enemies,
/// captives), whose footprint must stay walkable. Read when the mesh is built (scene load or
/// Navigation::Rebuild); switching the component off makes it count for nothing.
class NavMeshModifier : public Component {
 public:
  /// Leave this object's and its descendants' colliders out of the navmesh.
  bool ignoreFromBuild = false;

  /// True when a running modifier on `object` or one of its ancestors drops its colliders.
  static bool Excludes(const GameObject& object);

  void Describe(Fields& fields) override;
};

}  // namespace rb
