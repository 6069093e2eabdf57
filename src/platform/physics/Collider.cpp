/*
 * Ties a collider to the physics system, which it joins on enable and leaves on disable or
 * destroy, and supplies the field list and layer check its subclasses share.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/physics/CollisionLayers.h"

namespace rb {

// Starts at the collider's own object, so the nearest body wins; a disabled or inactive one is
// passed over and the search goes on upward.
Rigidbody* Collider::attachedRigidbody() const {
  // Called for every collider each physics step: no allocation.
  for (const Transform* t = &transform(); t; t = t->Parent())
    for (const auto& c : t->gameObject().components())
      if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->IsActiveAndEnabled())
        return body;
  return nullptr;
}

void Collider::Describe(Fields& fields) {
  fields.Value("isTrigger", m_isTrigger);
  fields.Value("center", m_center);
  fields.Value("friction", m_friction);
  fields.Value("bounciness", m_bounciness);
  fields.Value("layer", m_layer);
}

std::string Collider::CheckData() const {
  // Reads the layers afresh from the scene, so a fault in those settings is reported before this
  // collider's own name is looked up.
  CollisionLayers layers;
  if (std::string problem = layers.Load(scene()); !problem.empty()) return problem;
  if (layers.IndexOf(m_layer) < 0)
    return "unknown collision layer \"" + m_layer + "\" (known: " + layers.KnownNames() + ")";
  return {};
}

void Collider::OnEnable() { engine().physics().Register(*this); }
void Collider::OnDisable() { engine().physics().Unregister(*this); }
void Collider::OnDestroy() { engine().physics().Unregister(*this); }

}  // namespace rb
