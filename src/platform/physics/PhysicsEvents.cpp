// Trigger and collision events: found in the contacts a step left, then delivered.

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

namespace {

// A solid pair starts touching at this separation (metres) and stays touching up to the
// larger one, so a body resting with solver jitter does not re-enter every few steps.
constexpr float kTouchDistance = 0.005f;
constexpr float kKeepDistance = 0.02f;

}  // namespace

Vec3 Physics::Impl::VelocityOf(const ColliderRec& rec) {
  if (rec.body)
    return rec.body->kinematic ? ToVec(rec.body->body->getLinearVelocity())
                               : rec.body->stepVelocity;
  if (auto* body = btRigidBody::upcast(rec.object.get())) return ToVec(body->getLinearVelocity());
  return Vec3(0);
}

// Every contact point of the step's manifolds marks its pair in `pairs` (a hash map kept
// from step to step, so steady contacts cost a lookup each); then one pass over the pairs
// turns what changed into events and drops those that ended. Events go out exits first,
// then entries, each in serial order, so that runs repeat exactly.
std::vector<Event> Physics::Impl::CollectEvents() {
  const std::uint32_t step = ++eventStep;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int contacts = m->getNumContacts();
    if (contacts == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const bool trigger = IsTriggerObject(o0) || IsTriggerObject(o1);
    for (int j = 0; j < contacts; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderRec* a = PartAt(o0, pt.m_index0);
      ColliderRec* b = PartAt(o1, pt.m_index1);
      if (!a || !b || a == b || !a->collider || !b->collider) continue;
      btVector3 normal = pt.m_normalWorldOnB;  // from b toward a
      if (a->serial > b->serial) {
        std::swap(a, b);
        normal = -normal;
      }
      const PairKey key{a->serial, b->serial};
      auto found = pairs.find(key);
      float limit = 0;
      if (!trigger)
        limit = found != pairs.end() && found->second.live && !found->second.trigger
                    ? kKeepDistance
                    : kTouchDistance;
      // Where the step left the two features: a contact that stopped a body at the surface
      // counts as touching in the step it acted, while the body still had its speed.
      const btVector3 onA = o0->getWorldTransform() * pt.m_localPointA;
      const btVector3 onB = o1->getWorldTransform() * pt.m_localPointB;
      const float distance = (onA - onB).dot(pt.m_normalWorldOnB);
      if (distance > limit || Ignored(*a, *b)) continue;
      if (found == pairs.end()) found = pairs.try_emplace(key).first;
      PairState& pair = found->second;
      if (pair.seen == step && distance >= pair.distance) continue;
      pair.seen = step;
      pair.seenTrigger = trigger;
      pair.distance = distance;
      pair.point = (onA + onB) * 0.5f;
      pair.normalTowardA = normal;
      pair.recA = a;
      pair.recB = b;
    }
  }

  std::vector<std::pair<PairKey, Event>> exits, enters;
  for (auto it = pairs.begin(); it != pairs.end();) {
    PairState& pair = it->second;
    const bool now = pair.seen == step;
    if (pair.live && pair.trigger && (!now || !pair.seenTrigger))
      exits.push_back({it->first, {Event::Kind::TriggerExit, pair.a, pair.b}});
    if (!now) {
      it = pairs.erase(it);
      continue;
    }
    if (!pair.live || pair.trigger != pair.seenTrigger) {
      pair.live = true;
      pair.trigger = pair.seenTrigger;
      pair.a = Handle<Collider>(pair.recA->collider);
      pair.b = Handle<Collider>(pair.recB->collider);
      Event e;
      e.kind = pair.trigger ? Event::Kind::TriggerEnter : Event::Kind::CollisionEnter;
      e.a = pair.a;
      e.b = pair.b;
      if (!pair.trigger) {
        e.velocityA = VelocityOf(*pair.recA);
        e.velocityB = VelocityOf(*pair.recB);
        e.point = ToVec(pair.point);
        e.normalTowardA = ToVec(pair.normalTowardA.normalized());
      }
      enters.push_back({it->first, e});
    }
    ++it;
  }
  auto byKey = [](const auto& x, const auto& y) { return x.first < y.first; };
  std::sort(exits.begin(), exits.end(), byKey);
  std::sort(enters.begin(), enters.end(), byKey);
  std::vector<Event> events;
  events.reserve(exits.size() + enters.size());
  for (auto& [key, e] : exits) events.push_back(std::move(e));
  for (auto& [key, e] : enters) events.push_back(std::move(e));
  return events;
}

template <class Fn>
void Physics::Impl::Deliver(Collider& self, const Handle<Collider>& other, Fn&& fn) {
  GameObject* first = &self.gameObject();
  const Rigidbody* body = self.attachedRigidbody();
  GameObject* second = body && &body->gameObject() != first ? &body->gameObject() : nullptr;
  const Handle<GameObject> targets[2] = {first, second};
  std::vector<Handle<Component>> receivers;
  for (const Handle<GameObject>& target : targets) {
    GameObject* object = target.Get();
    if (!object) continue;
    receivers.clear();
    for (const auto& c : object->components()) receivers.emplace_back(c.get());
    for (const Handle<Component>& h : receivers) {
      Collider* o = other.Get();
      if (!o) return;
      Component* c = h.Get();
      if (c && c->IsActiveAndEnabled()) fn(*c, *o);
    }
  }
}

void Physics::Impl::Dispatch(const std::vector<Event>& events) {
  for (const Event& e : events) {
    for (int side = 0; side < 2; ++side) {
      const Handle<Collider>& selfHandle = side == 0 ? e.a : e.b;
      const Handle<Collider>& otherHandle = side == 0 ? e.b : e.a;
      Collider* self = selfHandle.Get();
      if (!self || !otherHandle.Get()) break;
      switch (e.kind) {
        case Event::Kind::TriggerEnter:
          Deliver(*self, otherHandle, [](Component& c, Collider& o) { c.OnTriggerEnter(o); });
          break;
        case Event::Kind::TriggerExit:
          Deliver(*self, otherHandle, [](Component& c, Collider& o) { c.OnTriggerExit(o); });
          break;
        case Event::Kind::CollisionEnter: {
          const Vec3 selfVelocity = side == 0 ? e.velocityA : e.velocityB;
          const Vec3 otherVelocity = side == 0 ? e.velocityB : e.velocityA;
          const Vec3 normal = side == 0 ? e.normalTowardA : -e.normalTowardA;
          Deliver(*self, otherHandle, [&](Component& c, Collider& o) {
            Collision collision{&o, o.attachedRigidbody(), otherVelocity - selfVelocity, e.point,
                                normal};
            c.OnCollisionEnter(collision);
          });
          break;
        }
      }
    }
  }
}

}  // namespace rb
