// Trigger and collision events: found in the contacts a step left, then delivered.

#include <map>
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

struct Touch {
  ColliderRec* a = nullptr;
  ColliderRec* b = nullptr;
  bool trigger = false;
  float distance = 0;
  btVector3 point{0, 0, 0};
  btVector3 normalTowardA{0, 1, 0};
};

}  // namespace

Vec3 Physics::Impl::VelocityOf(const ColliderRec& rec) {
  if (rec.body)
    return rec.body->kinematic ? ToVec(rec.body->body->getLinearVelocity())
                               : rec.body->stepVelocity;
  if (auto* body = btRigidBody::upcast(rec.object.get())) return ToVec(body->getLinearVelocity());
  return Vec3(0);
}

std::vector<Event> Physics::Impl::CollectEvents() {
  std::map<PairKey, Touch> now;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const bool trigger = IsTriggerObject(o0) || IsTriggerObject(o1);
    for (int j = 0; j < m->getNumContacts(); ++j) {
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
      float limit = 0;
      if (!trigger) {
        auto was = pairs.find(key);
        limit = was != pairs.end() && !was->second.trigger ? kKeepDistance : kTouchDistance;
      }
      // Where the step left the two features: a contact that stopped a body at the surface
      // counts as touching in the step it acted, while the body still had its speed.
      const btVector3 onA = o0->getWorldTransform() * pt.m_localPointA;
      const btVector3 onB = o1->getWorldTransform() * pt.m_localPointB;
      const float distance = (onA - onB).dot(pt.m_normalWorldOnB);
      if (distance > limit || Ignored(*a, *b)) continue;
      auto [it, fresh] = now.try_emplace(key);
      Touch& touch = it->second;
      if (fresh || distance < touch.distance)
        touch = {a, b, trigger, distance, (onA + onB) * 0.5f, normal};
    }
  }

  std::vector<Event> events;
  for (const auto& [key, was] : pairs) {
    auto it = now.find(key);
    if (was.trigger && (it == now.end() || !it->second.trigger))
      events.push_back({Event::Kind::TriggerExit, was.a, was.b});
  }
  std::map<PairKey, PairState> next;
  for (const auto& [key, touch] : now) {
    PairState state{touch.trigger, Handle<Collider>(touch.a->collider),
                    Handle<Collider>(touch.b->collider)};
    auto was = pairs.find(key);
    if (was == pairs.end() || was->second.trigger != touch.trigger) {
      Event e;
      e.kind = touch.trigger ? Event::Kind::TriggerEnter : Event::Kind::CollisionEnter;
      e.a = state.a;
      e.b = state.b;
      if (!touch.trigger) {
        e.velocityA = VelocityOf(*touch.a);
        e.velocityB = VelocityOf(*touch.b);
        e.point = ToVec(touch.point);
        e.normalTowardA = ToVec(touch.normalTowardA.normalized());
      }
      events.push_back(e);
    }
    next.emplace(key, state);
  }
  pairs = std::move(next);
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
