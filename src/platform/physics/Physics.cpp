/*
 * Forwards the engine's public physics calls to Impl, which owns the Bullet world and the collider
 * records. A fixed step runs in two halves: FixedStep moves the simulation, then AfterFixedStep
 * turns the contacts it left into callbacks. Ignore rules are stored by object id, apart from the
 * records, so they hold while a collider is unregistered.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

Physics::Physics(Engine& engine) : m_impl(std::make_unique<Impl>(engine)) {}

// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
Physics::~Physics() = default;

Vec3 Physics::gravity() const { return m_impl->gravity; }

void Physics::SetGravity(Vec3 gravity) {
  m_impl->gravity = gravity;
  m_impl->world.setGravity(ToBt(gravity));
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  Impl& impl = *m_impl;
  // IdPair sorts the two ids, so (a, b) and (b, a) share one rule.
  const auto key = IdPair(a.id(), b.id());
  auto findRec = [&](Collider& c) -> ColliderRec* {
    auto it = impl.colliderIndex.find(&c);
    return it == impl.colliderIndex.end() ? nullptr : it->second;
  };
  ColliderRec* recA = findRec(a);
  ColliderRec* recB = findRec(b);
  btCollisionObject* oa = impl.ObjectOf(recA);
  btCollisionObject* ob = impl.ObjectOf(recB);
  if (ignore) {
    if (!impl.ignored.insert(key).second) return;
    // Forgetting the live pair keeps CollectEvents from reporting a TriggerExit. Keys hold the
    // lower serial first: serials 7 and 3 give (3, 7).
    if (recA && recB) impl.pairs.erase(PairKey(std::minmax(recA->serial, recB->serial)));
    // A body with several colliders may still pair through the others; CollectEvents then skips
    // the ignored contacts one by one.
    if (oa && ob && oa->getBroadphaseHandle() && ob->getBroadphaseHandle() && !impl.MayPair(oa, ob))
      impl.world.getPairCache()->removeOverlappingPair(oa->getBroadphaseHandle(),
                                                       ob->getBroadphaseHandle(), &impl.dispatcher);
  } else {
    if (impl.ignored.erase(key) == 0) return;
    // A fresh proxy finds its overlaps again at the next step, through the filter.
    if (oa && oa->getBroadphaseHandle()) impl.world.refreshBroadphaseProxy(oa);
  }
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  return m_impl->ignored.count(IdPair(a.id(), b.id())) > 0;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                      bool hitTriggers) const {
  // On a miss, `hit` keeps its old contents.
  std::vector<RaycastHit> hits = m_impl->Cast(origin, direction, maxDistance, hitTriggers, false);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                            bool hitTriggers) const {
  return m_impl->Cast(origin, direction, maxDistance, hitTriggers, true);
}

bool Physics::CheckSphere(Vec3 center, float radius, bool hitTriggers) const {
  return !m_impl->Overlap(center, radius, hitTriggers).empty();
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, bool hitTriggers) const {
  std::vector<Collider*> out;
  for (ColliderRec* rec : m_impl->Overlap(center, radius, hitTriggers))
    out.push_back(rec->collider);
  return out;
}

int Physics::BroadphasePairCount() const {
  return m_impl->world.getPairCache()->getNumOverlappingPairs();
}

void Physics::OnSceneLoaded(Scene& scene) {
  // Ignore rules of colliders that went with the old scene can never apply again.
  ObjectRegistry& objects = m_impl->engine.objects();
  std::erase_if(m_impl->ignored, [&](const auto& key) {
    return !objects.Get(Unpack(key.first)) || !objects.Get(Unpack(key.second));
  });
}

void Physics::FixedStep(Scene& scene, float dt) {
  Impl& impl = *m_impl;
  impl.SyncStructure();
  impl.PushBodies(dt);
  impl.PushColliders(dt);
  // Reads body velocities, so it follows the pushes and precedes the solve. At 10 m/s with dt 0.02
  // and gravity 9.81, a body's reach is (10 + 0.196) * 0.02, about 0.2 m.
  impl.dispatcher.Prepare(dt, glm::length(impl.gravity));
  // Zero substeps makes Bullet advance once by dt, with no leftover time carried over.
  impl.world.stepSimulation(dt, 0, dt);
  impl.WriteBack();
}

// Events are fully collected before any callback runs, so callbacks can change pairs or ignore
// rules without disturbing the walk.
void Physics::AfterFixedStep(Scene& scene) { Impl::Dispatch(m_impl->CollectEvents()); }

void Physics::Register(Collider& collider) { m_impl->Add(collider); }
void Physics::Unregister(Collider& collider) { m_impl->Remove(collider); }
void Physics::Register(Rigidbody& body) { m_impl->Add(body); }
void Physics::Unregister(Rigidbody& body) { m_impl->Remove(body); }

}  // namespace rb
