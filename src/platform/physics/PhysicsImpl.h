#pragma once

// Private to the physics sources: the Bullet side of Physics. Never include it from a public
// header.

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionLayers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

// Shared by the physics sources only; brought into rb below so that they use it unqualified.
namespace physics_internal {

// What a Bullet object is, for pairing. Colliders without a body (static, moved by code,
// trigger or not) never pair with each other: nothing there can move or notice the other,
// and a crowd of them would otherwise fill the narrowphase. Kinematic shapes meet neither
// static ones nor each other, but do wake triggers.
enum PairKind : int {
  kKindBody,         // a dynamic body's shape, or a trigger on any body
  kKindKinematic,    // a kinematic body's shape, or a solid collider riding on a body
  kKindFixed,        // a solid collider without a body
  kKindFreeTrigger,  // a trigger without a body
  kKindCount
};
constexpr int kKindMeets[kKindCount] = {
    (1 << kKindBody) | (1 << kKindKinematic) | (1 << kKindFixed) | (1 << kKindFreeTrigger),
    (1 << kKindBody) | (1 << kKindFreeTrigger),
    (1 << kKindBody),
    (1 << kKindBody) | (1 << kKindKinematic),
};
static_assert(kKindCount * CollisionLayers::kMaxLayers <= 32, "one filter bit per kind and layer");

// Bullet pairs two objects when each one's group shares a bit with the other's mask. Kind
// and layer rules must both hold, so a filter bit stands for one (kind, layer) and an object
// holds the bits of its kind on its layers (a body with parts on several layers holds each).
constexpr int FilterBit(int kind, int layer) {
  return static_cast<int>(std::uint32_t(1) << (layer * kKindCount + kind));
}

// Every filter bit of a kind, whatever the layer.
constexpr int KindBits(int kind) {
  int bits = 0;
  for (int layer = 0; layer < CollisionLayers::kMaxLayers; ++layer) bits |= FilterBit(kind, layer);
  return bits;
}

// What a Bullet object's user pointer points at.
constexpr int kTagNone = 0;
constexpr int kTagBody = 1;
constexpr int kTagCollider = 2;

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform Pose(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// What a collider's Bullet side was built from; any difference rebuilds it.
struct BuildKey {
  ColliderShape shape;
  Vec3 center{0, 0, 0};
  Vec3 scale{1, 1, 1};
  bool trigger = false;
  int layer = 0;
  const Rigidbody* home = nullptr;      // body whose shape it is part of
  const Rigidbody* attached = nullptr;  // body it moves with (for pairing rules)
  bool operator==(const BuildKey&) const = default;
};

// Contacts are reported up to this much further apart than Bullet's own threshold, at most
// (metres): how far a fast body may close in during one step.
constexpr float kMaxReach = 1.0f;

// How far a body may travel in one step of `dt` (gravity included), metres.
inline float ReachOf(const btCollisionObject* object, float dt, float gravity) {
  const btRigidBody* body = btRigidBody::upcast(object);
  if (!body || body->isStaticObject()) return 0;
  return (body->getLinearVelocity().length() + gravity * dt) * dt;
}

// Bullet's narrowphase only reports points closer than a small threshold, so a landing body
// sinks by up to a step's travel before anything stops it. Reporting points as far ahead as
// the pair can close in lets the solver (which treats a gap as allowed approach) stop it at
// the surface: speculative contacts.
class SpeculativeDispatcher : public btCollisionDispatcher {
 public:
  explicit SpeculativeDispatcher(btCollisionConfiguration* configuration)
      : btCollisionDispatcher(configuration) {}

  btPersistentManifold* getNewManifold(const btCollisionObject* a,
                                       const btCollisionObject* b) override {
    btPersistentManifold* m = btCollisionDispatcher::getNewManifold(a, b);
    Widen(*m);
    return m;
  }

  /// Sets every manifold's reach for the step about to run.
  void Prepare(float stepDt, float gravityMagnitude) {
    dt = stepDt;
    gravity = gravityMagnitude;
    for (int i = 0; i < getNumManifolds(); ++i) Widen(*getManifoldByIndexInternal(i));
  }

 private:
  void Widen(btPersistentManifold& m) const {
    const btCollisionObject* a = m.getBody0();
    const btCollisionObject* b = m.getBody1();
    const btScalar base =
        std::min(a->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                 b->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold));
    const float reach = std::min(kMaxReach, ReachOf(a, dt, gravity) + ReachOf(b, dt, gravity));
    m.setContactBreakingThreshold(base + reach);
  }

  float dt = 0.02f;
  float gravity = 9.81f;
};

// Bullet recomputes the bounds of every awake object at each step, though a trigger or a
// kinematic object only moves when we move it. Here the bounds are computed only for what
// Bullet moves itself (dynamic bodies) and for objects whose pose, shape or broadphase proxy
// changed since the last time (user indices 2 and 3 keep which). A still object hands the
// broadphase the bounds it already has for a while, which keeps its proxy among the moving
// ones: retired, it would be re-inserted and have all its pairs searched anew as soon as it
// moved again (a fighter pausing at a waypoint). Still for longer, it is left to retire.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override;  // PhysicsWorld.cpp
};

// Bullet's tree broadphase has every proxy that outgrew its leaf search both trees, and a
// crowd of body-less colliders moved by code (fighters and their attack volumes) finds its
// neighbours there at every step only for the filter to throw each such pair away. Here a
// body-less proxy looks only at the proxies of bodies, which are few and listed, and offers
// the pairs in the order the tree search would have found them: Bullet keeps the same pairs
// in the same order. The search also counted every overlap it met, and that count sets how
// much of the pair cache the next cleanup walks; the overlaps skipped are still counted, but
// only as far as that walk can use (it never covers more than the whole cache).
class Broadphase : public btDbvtBroadphase {
 public:
  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int group, int mask,
                                 btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;

 private:
  static bool Bodyless(const btBroadphaseProxy& proxy) {
    return !(proxy.m_collisionFilterGroup & (KindBits(kKindBody) | KindBits(kKindKinematic)));
  }
  void OfferBodies(btDbvtProxy& proxy);
  void CountOthers(const btDbvtProxy& proxy);

  std::vector<btDbvtProxy*> m_bodies;      // proxies that are not body-less, in creation order
  std::vector<btDbvtProxy*> m_found;       // OfferBodies' scratch
  std::vector<const btDbvtNode*> m_stack;  // CountOthers' scratch
};

struct BodyRec;

// One registered collider and its Bullet side.
struct ColliderRec {
  Collider* collider = nullptr;  // null once unregistered; the record goes at the next step
  ObjectId id;
  std::uint64_t serial = 0;  // new at every registration: re-enabling starts new pairs
  bool built = false;
  BuildKey key;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // own object (trigger or static), else null
  BodyRec* body = nullptr;                    // or part of this body's shape
  bool moving = false;                        // a static one that has moved: kinematic from then on
  std::uint64_t poseStamp = 0;                // its transform's stamps and its own version as
  std::uint64_t shapeStamp = 0;               // the last step saw them
  std::uint32_t version = 0;
  int stillSteps = 0;  // steps its own object has kept its bounds (see DynamicsWorld)
  Vec3 lastPosition{0, 0, 0};
  Quat lastRotation{1, 0, 0, 0};
  float friction = 0.6f;
  float bounciness = 0;
};

// One registered Rigidbody and its Bullet body.
struct BodyRec {
  Rigidbody* rigidbody = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;        // with two parts or more
  std::unique_ptr<btEmptyShape> empty;              // with none
  std::vector<ColliderRec*> parts;                  // by serial
  btTransform offset = btTransform::getIdentity();  // body (centre of mass) frame in the object's
  bool dirty = true;
  bool kinematic = false;
  float mass = 0;
  Vec3 writtenPosition{0, 0, 0};  // the object's pose as the last write left it
  Quat writtenRotation{1, 0, 0, 0};
  Vec3 stepVelocity{0, 0, 0};  // velocity the last step began with
  int stillSteps = 0;          // steps the body has kept its bounds, while kinematic
};

inline ColliderRec* PartAt(const btCollisionObject* object, int index) {
  if (!object) return nullptr;
  if (object->getUserIndex() == kTagCollider)
    return static_cast<ColliderRec*>(object->getUserPointer());
  if (object->getUserIndex() != kTagBody) return nullptr;
  const auto* body = static_cast<const BodyRec*>(object->getUserPointer());
  if (body->compound) {
    if (index < 0 || index >= body->compound->getNumChildShapes()) return nullptr;
    return static_cast<ColliderRec*>(body->compound->getChildShape(index)->getUserPointer());
  }
  return body->parts.empty() ? nullptr : body->parts.front();
}

inline bool IsTriggerObject(const btCollisionObject* object) {
  if (!object || object->getUserIndex() != kTagCollider) return false;
  return static_cast<const ColliderRec*>(object->getUserPointer())->key.trigger;
}

inline std::uint64_t Pack(ObjectId id) { return (std::uint64_t(id.index) << 32) | id.generation; }
inline ObjectId Unpack(std::uint64_t v) {
  return {static_cast<std::uint32_t>(v >> 32), static_cast<std::uint32_t>(v)};
}
inline std::pair<std::uint64_t, std::uint64_t> IdPair(ObjectId a, ObjectId b) {
  const std::uint64_t x = Pack(a), y = Pack(b);
  return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
}

// A touching or overlapping pair, ordered by serial.
using PairKey = std::pair<std::uint64_t, std::uint64_t>;

struct PairKeyHash {
  std::size_t operator()(const PairKey& k) const {
    return std::hash<std::uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second);
  }
};

// A pair that touched or overlapped after some step, with what the current step found.
struct PairState {
  bool live = false;  // touching after the previous step (as `trigger` says)
  bool trigger = false;
  Handle<Collider> a, b;
  std::uint32_t seen = 0;  // the last step that found it touching
  bool seenTrigger = false;
  float distance = 0;  // the closest point the step found, for solid pairs
  btVector3 point{0, 0, 0};
  btVector3 normalTowardA{0, 1, 0};
  ColliderRec* recA = nullptr;
  ColliderRec* recB = nullptr;
};

struct Event {
  enum class Kind { TriggerExit, TriggerEnter, CollisionEnter };
  Kind kind = Kind::TriggerEnter;
  Handle<Collider> a, b;
  Vec3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
  Vec3 point{0, 0, 0};
  Vec3 normalTowardA{0, 0, 0};
};

}  // namespace physics_internal

using namespace physics_internal;

struct Physics::Impl {
  struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(Impl& owner) : impl(owner) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
          !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
      return impl.MayPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                          static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
    Impl& impl;
  };

  explicit Impl(Engine& e);
  ~Impl();

  // ---- Registration (PhysicsWorld.cpp) ----

  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& rigidbody);
  void Remove(Rigidbody& rigidbody);

  // ---- Pairing rules ----

  // What a Bullet object moves with: its body, else its game object. Things that share an
  // owner never touch or overlap each other.
  static const void* OwnerOf(const btCollisionObject* object) {
    if (object->getUserIndex() == kTagBody)
      return static_cast<const BodyRec*>(object->getUserPointer())->rigidbody;
    if (object->getUserIndex() == kTagCollider) {
      const auto* rec = static_cast<const ColliderRec*>(object->getUserPointer());
      if (rec->key.attached) return rec->key.attached;
      if (rec->collider) return &rec->collider->gameObject();
    }
    return nullptr;
  }

  static void CollidersOf(const btCollisionObject* object, std::vector<const ColliderRec*>& out) {
    out.clear();
    if (object->getUserIndex() == kTagCollider) {
      out.push_back(static_cast<const ColliderRec*>(object->getUserPointer()));
    } else if (object->getUserIndex() == kTagBody) {
      for (const ColliderRec* p : static_cast<const BodyRec*>(object->getUserPointer())->parts)
        if (p->collider) out.push_back(p);
    }
  }

  bool Ignored(const ColliderRec& a, const ColliderRec& b) const {
    return !ignored.empty() && ignored.count(IdPair(a.id, b.id)) > 0;
  }

  bool MayPair(const btCollisionObject* a, const btCollisionObject* b) const {
    const void* ownerA = OwnerOf(a);
    if (ownerA && ownerA == OwnerOf(b)) return false;
    if (ignored.empty()) return true;
    // Objects stay apart only when every collider of one ignores every collider of the other.
    std::vector<const ColliderRec*> partsA, partsB;
    CollidersOf(a, partsA);
    CollidersOf(b, partsB);
    if (partsA.empty() || partsB.empty()) return true;
    for (const ColliderRec* pa : partsA)
      for (const ColliderRec* pb : partsB)
        if (!Ignored(*pa, *pb)) return true;
    return false;
  }

  btCollisionObject* ObjectOf(const ColliderRec* rec) const {
    if (!rec) return nullptr;
    if (rec->object) return rec->object.get();
    if (rec->body && rec->body->body && rec->body->body->isInWorld()) return rec->body->body.get();
    return nullptr;
  }

  // ---- Building (PhysicsWorld.cpp) ----

  BuildKey KeyOf(const Collider& collider) const;
  static btTransform StandalonePose(const ColliderRec& rec, const Vec3& p, const Quat& q);
  static void MakeKinematic(btRigidBody& body);
  void BuildStandalone(ColliderRec& rec);
  void BuildBody(BodyRec& rec);
  void SyncStructure();
  // Broadphase group and mask of a standalone collider or a body.
  std::pair<int, int> FilterOf(int kind, std::uint32_t layerSet) const;
  std::pair<int, int> FilterOf(const ColliderRec& rec) const;
  std::pair<int, int> FilterOf(const BodyRec& rec) const;

  // ---- Stepping (PhysicsWorld.cpp) ----

  void PushBodies(float dt);
  void PushColliders(float dt);
  void WriteBack();

  // ---- Events (PhysicsEvents.cpp) ----

  static Vec3 VelocityOf(const ColliderRec& rec);
  std::vector<Event> CollectEvents();
  // Calls `fn(component, other)` on every running component of `self`'s object and, when the
  // collider belongs to a body on an ancestor, of that body's object too.
  template <class Fn>
  static void Deliver(Collider& self, const Handle<Collider>& other, Fn&& fn);
  static void Dispatch(const std::vector<Event>& events);

  // ---- Queries (PhysicsQueries.cpp) ----

  // Colliders that appeared since the last step are found at once (a level's first frame
  // probes its ground before any step); other changes wait for the step.
  void BuildPending();
  // Whether the shape of `rec` (found on `object`, compound child `index`) contains `point`.
  static bool Contains(const ColliderRec& rec, const btCollisionObject& object, int index,
                       const btVector3& point);
  struct RayCollector;
  std::vector<RaycastHit> Cast(Vec3 origin, Vec3 direction, float maxDistance, bool triggers,
                               bool all);
  struct OverlapCollector;
  std::vector<ColliderRec*> Overlap(Vec3 center, float radius, bool triggers);

  Engine& engine;
  Vec3 gravity{0, -9.81f, 0};
  btDefaultCollisionConfiguration configuration;
  SpeculativeDispatcher dispatcher{&configuration};
  Broadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter filter{*this};
  // Records in registration order, which keeps building and stepping deterministic.
  std::vector<std::unique_ptr<ColliderRec>> colliders;
  std::vector<std::unique_ptr<BodyRec>> bodies;
  std::unordered_map<const Collider*, ColliderRec*> colliderIndex;
  std::unordered_map<const Rigidbody*, BodyRec*> bodyIndex;
  std::uint64_t nextSerial = 1;
  bool structureDirty = false;  // something registered or left since the last build
  // A body registered or left: any collider's attached body, and so its key, may differ.
  // Colliders coming and going change no other collider's key and need no full pass.
  bool bodiesChanged = false;
  CollisionLayers layers;
  int layersSceneLoad = -1;  // the engine's scene load whose settings `layers` holds
  std::vector<ColliderRec*> changed;  // SyncStructure's scratch
  std::vector<ColliderRec*> moved;    // standalone ones whose object moved, for PushColliders
  std::set<std::pair<std::uint64_t, std::uint64_t>> ignored;  // collider ids
  // Touching or overlapping after the last step; reused from step to step.
  std::unordered_map<PairKey, PairState, PairKeyHash> pairs;
  std::uint32_t eventStep = 0;
};

}  // namespace rb
