#pragma once

namespace rb {

class Engine;

/// Installs the physics world (stepped in the fixed steps) and its components: Rigidbody and
/// the box, sphere and capsule colliders.
void InstallPhysicsModule(Engine& engine);

}  // namespace rb
