/*
 * Adds physics to an engine in one call: it creates the world, declares the collision layers in
 * the scene settings and registers the component types by name.
 */
#include "platform/physics/PhysicsModule.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CollisionLayers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace rb {

void InstallPhysicsModule(Engine& engine) {
  // The engine takes over ownership of the world through the unique_ptr.
  engine.Install(std::make_unique<Physics>(engine));
  CollisionLayers::Declare(engine.sceneSettings());
  ComponentRegistry& r = engine.components();
  r.Register<Rigidbody>("Rigidbody");
  r.Register<BoxCollider>("BoxCollider");
  r.Register<SphereCollider>("SphereCollider");
  r.Register<CapsuleCollider>("CapsuleCollider");
}

}  // namespace rb
