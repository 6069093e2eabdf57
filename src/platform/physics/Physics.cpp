#include "platform/physics/Physics.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

namespace {

// Broadphase groups: fixed things (static and kinematic) never pair with each other, since
// neither can move the other; triggers pair with everything.
constexpr int kGroupDynamic = 1;
constexpr int kGroupFixed = 2;
constexpr int kGroupTrigger = 4;
constexpr int kMaskDynamic = kGroupDynamic | kGroupFixed | kGroupTrigger;
constexpr int kMaskFixed = kGroupDynamic | kGroupTrigger;
constexpr int kMaskTrigger = kGroupDynamic | kGroupFixed | kGroupTrigger;

// What a Bullet object's user pointer points at.
constexpr int kTagNone = 0;
constexpr int kTagBody = 1;
constexpr int kTagCollider = 2;

// A solid pair starts touching at this separation (metres) and stays touching up to the
// larger one, so a body resting with solver jitter does not re-enter every few steps.
constexpr float kTouchDistance = 0.005f;
constexpr float kKeepDistance = 0.02f;
// A kinematic or following object moved faster than this (m/s) jumped: it pushes nothing.
constexpr float kJumpSpeed = 100.0f;
// Smallest box half extent or radius (metres) handed to Bullet.
constexpr float kMinExtent = 1e-3f;
constexpr float kBoxMargin = 0.04f;

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
btTransform Pose(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

float MassOf(float mass) { return mass < Rigidbody::kMinMass ? Rigidbody::kMinMass : mass; }

// Bullet damping d scales velocity by (1 - d)^dt; pick it so one step scales by 1/(1 + k dt).
float DampingOf(float perSecond, float dt) {
  if (!(perSecond > 0) || dt <= 0) return 0;
  const double keep = std::pow(1.0 + double(perSecond) * dt, -1.0 / dt);
  return static_cast<float>(std::clamp(1.0 - keep, 0.0, 1.0));
}

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// What a collider's Bullet side was built from; any difference rebuilds it.
struct BuildKey {
  ColliderShape shape;
  Vec3 center{0, 0, 0};
  Vec3 scale{1, 1, 1};
  bool trigger = false;
  const Rigidbody* home = nullptr;      // body whose shape it is part of
  const Rigidbody* attached = nullptr;  // body it moves with (for pairing rules)
  bool operator==(const BuildKey&) const = default;
};

std::unique_ptr<btCollisionShape> MakeShape(const BuildKey& key) {
  const Vec3 s = key.scale;
  switch (key.shape.kind) {
    case ColliderShape::Kind::Box: {
      Vec3 half = Abs(key.shape.size * s) * 0.5f;
      half = glm::max(half, Vec3(kMinExtent));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin lies inside the box; small boxes need a smaller one.
      box->setMargin(std::min(kBoxMargin, 0.25f * std::min({half.x, half.y, half.z})));
      return box;
    }
    case ColliderShape::Kind::Sphere: {
      const float r = std::fabs(key.shape.radius) * std::max({s.x, s.y, s.z});
      return std::make_unique<btSphereShape>(std::max(r, kMinExtent));
    }
    case ColliderShape::Kind::Capsule: {
      const float r = std::max(std::fabs(key.shape.radius) * std::max(s.x, s.z), kMinExtent);
      const float h = std::fabs(key.shape.height) * s.y;
      return std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2 * r));
    }
  }
  return nullptr;
}

float VolumeOf(const btCollisionShape& shape) {
  constexpr float kPi = 3.14159265f;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return 8 * h.x() * h.y() * h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const float r = static_cast<const btSphereShape&>(shape).getRadius();
      return 4.0f / 3.0f * kPi * r * r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& c = static_cast<const btCapsuleShape&>(shape);
      const float r = c.getRadius();
      return kPi * r * r * 2 * c.getHalfHeight() + 4.0f / 3.0f * kPi * r * r * r;
    }
    default: return 1;
  }
}

bool ContainsLocal(const btCollisionShape& shape, const btVector3& p) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return std::fabs(p.x()) < h.x() && std::fabs(p.y()) < h.y() && std::fabs(p.z()) < h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const float r = static_cast<const btSphereShape&>(shape).getRadius();
      return p.length2() < r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& c = static_cast<const btCapsuleShape&>(shape);
      const float hh = c.getHalfHeight();
      const btVector3 axis(0, std::clamp(p.y(), -hh, hh), 0);
      return (p - axis).length2() < c.getRadius() * c.getRadius();
    }
    default: return false;
  }
}

// Contacts are reported up to this much further apart than Bullet's own threshold, at most
// (metres): how far a fast body may close in during one step.
constexpr float kMaxReach = 1.0f;

// How far a body may travel in one step of `dt` (gravity included), metres.
float ReachOf(const btCollisionObject* object, float dt, float gravity) {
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
};

ColliderRec* PartAt(const btCollisionObject* object, int index) {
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

bool IsTriggerObject(const btCollisionObject* object) {
  if (!object || object->getUserIndex() != kTagCollider) return false;
  return static_cast<const ColliderRec*>(object->getUserPointer())->key.trigger;
}

// Bullet multiplies both. Friction takes the smaller value, so that a collider set to 0 (a
// character's capsule) slides on anything; bounciness takes the mean.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                      int index0, const btCollisionObjectWrapper* wrap1, int, int index1) {
  const ColliderRec* a = PartAt(wrap0->getCollisionObject(), index0);
  const ColliderRec* b = PartAt(wrap1->getCollisionObject(), index1);
  if (a && b) {
    point.m_combinedFriction = std::min(a->friction, b->friction);
    point.m_combinedRestitution = 0.5f * (a->bounciness + b->bounciness);
  }
  return true;
}

std::uint64_t Pack(ObjectId id) { return (std::uint64_t(id.index) << 32) | id.generation; }
ObjectId Unpack(std::uint64_t v) {
  return {static_cast<std::uint32_t>(v >> 32), static_cast<std::uint32_t>(v)};
}
std::pair<std::uint64_t, std::uint64_t> IdPair(ObjectId a, ObjectId b) {
  const std::uint64_t x = Pack(a), y = Pack(b);
  return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
}

// A touching or overlapping pair, ordered by serial.
using PairKey = std::pair<std::uint64_t, std::uint64_t>;

struct PairState {
  bool trigger = false;
  Handle<Collider> a, b;
};

struct Touch {
  ColliderRec* a = nullptr;
  ColliderRec* b = nullptr;
  bool trigger = false;
  float distance = 0;
  btVector3 point{0, 0, 0};
  btVector3 normalTowardA{0, 1, 0};
};

struct Event {
  enum class Kind { TriggerExit, TriggerEnter, CollisionEnter };
  Kind kind = Kind::TriggerEnter;
  Handle<Collider> a, b;
  Vec3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
  Vec3 point{0, 0, 0};
  Vec3 normalTowardA{0, 0, 0};
};

}  // namespace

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

  explicit Impl(Engine& e) : engine(e) {
    world.setGravity(ToBt(gravity));
    world.setForceUpdateAllAabbs(false);
    // Penetration is always worked off apart from the velocity, so that a body resting or
    // sunk into the ground after a hard landing does not report a push-out speed.
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = BT_LARGE_FLOAT;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    gContactAddedCallback = &CombineMaterials;
  }

  ~Impl() {
    for (auto& b : bodies)
      if (b->body && b->body->isInWorld()) world.removeRigidBody(b->body.get());
    for (auto& c : colliders)
      if (c->object) world.removeCollisionObject(c->object.get());
  }

  // ---- Registration ----

  void Add(Collider& collider) {
    if (colliderIndex.count(&collider)) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = &collider;
    rec->id = collider.id();
    rec->serial = nextSerial++;
    colliderIndex[&collider] = rec.get();
    colliders.push_back(std::move(rec));
    structureDirty = true;
  }

  void Remove(Collider& collider) {
    auto it = colliderIndex.find(&collider);
    if (it == colliderIndex.end()) return;
    ColliderRec& rec = *it->second;
    colliderIndex.erase(it);
    rec.collider = nullptr;
    if (rec.object) {
      world.removeCollisionObject(rec.object.get());
      rec.object.reset();
    }
    if (rec.body) rec.body->dirty = true;  // keeps the record until its shape is rebuilt
    structureDirty = true;
    std::erase_if(pairs, [&](const auto& p) {
      return p.first.first == rec.serial || p.first.second == rec.serial;
    });
  }

  void Add(Rigidbody& rigidbody) {
    if (bodyIndex.count(&rigidbody)) return;
    auto rec = std::make_unique<BodyRec>();
    rec->rigidbody = &rigidbody;
    bodyIndex[&rigidbody] = rec.get();
    bodies.push_back(std::move(rec));
    structureDirty = true;
  }

  void Remove(Rigidbody& rigidbody) {
    auto it = bodyIndex.find(&rigidbody);
    if (it == bodyIndex.end()) return;
    BodyRec* rec = it->second;
    bodyIndex.erase(it);
    if (rec->body && rec->body->isInWorld()) world.removeRigidBody(rec->body.get());
    for (ColliderRec* part : rec->parts) {
      part->body = nullptr;
      part->built = false;
    }
    std::erase_if(bodies, [&](const auto& b) { return b.get() == rec; });
    structureDirty = true;
  }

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

  // ---- Building ----

  BuildKey KeyOf(const Collider& collider) const {
    BuildKey key;
    key.shape = collider.Shape();
    key.center = collider.center();
    key.scale = Abs(collider.transform().LossyScale());
    key.trigger = collider.isTrigger();
    key.attached = collider.attachedRigidbody();
    if (key.attached && !key.trigger && &key.attached->gameObject() == &collider.gameObject() &&
        bodyIndex.count(key.attached))
      key.home = key.attached;
    return key;
  }

  static btTransform StandalonePose(const ColliderRec& rec, const Vec3& p, const Quat& q) {
    return Pose(p + q * (rec.key.scale * rec.key.center), q);
  }

  static void MakeKinematic(btRigidBody& body) {
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
  }

  void BuildStandalone(ColliderRec& rec) {
    const Transform& t = rec.collider->transform();
    rec.lastPosition = t.Position();
    rec.lastRotation = t.Rotation();
    const btTransform pose = StandalonePose(rec, rec.lastPosition, rec.lastRotation);
    if (rec.key.trigger) {
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(rec.shape.get());
      object->setWorldTransform(pose);
      object->setInterpolationWorldTransform(pose);
      object->setCollisionFlags(object->getCollisionFlags() |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
      object->setUserIndex(kTagCollider);
      object->setUserPointer(&rec);
      world.addCollisionObject(object.get(), kGroupTrigger, kMaskTrigger);
      // Always awake, so that it also meets sleeping static colliders.
      object->forceActivationState(DISABLE_DEACTIVATION);
      rec.object = std::move(object);
      return;
    }
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, rec.shape.get());
    info.m_startWorldTransform = pose;
    auto body = std::make_unique<btRigidBody>(info);
    body->setCollisionFlags(body->getCollisionFlags() |
                            btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    body->setUserIndex(kTagCollider);
    body->setUserPointer(&rec);
    if (rec.moving) MakeKinematic(*body);
    world.addRigidBody(body.get(), kGroupFixed, kMaskFixed);
    if (rec.moving) body->forceActivationState(DISABLE_DEACTIVATION);
    rec.object = std::move(body);
  }

  void BuildBody(BodyRec& rec) {
    Rigidbody& rigidbody = *rec.rigidbody;
    const Transform& t = rigidbody.transform();
    const bool kinematic = rigidbody.isKinematic();
    const float mass = MassOf(rigidbody.mass());

    btCollisionShape* shape = nullptr;
    btVector3 inertia(0, 0, 0);
    std::unique_ptr<btCompoundShape> compound;
    if (rec.parts.empty()) {
      if (!rec.empty) rec.empty = std::make_unique<btEmptyShape>();
      shape = rec.empty.get();
      rec.offset = btTransform::getIdentity();
      inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a half-metre ball's
    } else if (rec.parts.size() == 1) {
      const ColliderRec& part = *rec.parts.front();
      shape = part.shape.get();
      rec.offset = btTransform(btQuaternion::getIdentity(), ToBt(part.key.scale * part.key.center));
      shape->calculateLocalInertia(mass, inertia);
    } else {
      // Mass spread by volume; the body frame sits at the centre of mass, on the principal axes.
      compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rec.parts.size()));
      std::vector<btScalar> masses;
      float volume = 0;
      for (const ColliderRec* part : rec.parts) {
        compound->addChildShape(
            btTransform(btQuaternion::getIdentity(), ToBt(part->key.scale * part->key.center)),
            part->shape.get());
        masses.push_back(VolumeOf(*part->shape));
        volume += masses.back();
      }
      for (btScalar& m : masses) m = volume > 0 ? m / volume * mass : mass / masses.size();
      btTransform principal;
      compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
      const btTransform toPrincipal = principal.inverse();
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        compound->updateChildTransform(i, toPrincipal * compound->getChildTransform(i), false);
      compound->recalculateLocalAabb();
      rec.offset = principal;
      shape = compound.get();
    }

    const float bodyMass = kinematic ? 0 : mass;
    if (kinematic) inertia.setZero();
    if (!rec.body) {
      rec.body = std::make_unique<btRigidBody>(
          btRigidBody::btRigidBodyConstructionInfo(bodyMass, nullptr, shape, inertia));
      rec.body->setUserIndex(kTagBody);
      rec.body->setUserPointer(&rec);
    } else {
      rec.body->setCollisionShape(shape);
      rec.body->setMassProps(bodyMass, inertia);
    }
    rec.compound = std::move(compound);  // the previous one goes only now
    int flags = rec.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rec.body->setCollisionFlags(flags);

    const btTransform pose = Pose(t.Position(), t.Rotation()) * rec.offset;
    rec.body->setWorldTransform(pose);
    rec.body->setInterpolationWorldTransform(pose);
    rec.body->updateInertiaTensor();
    world.addRigidBody(rec.body.get(), kinematic ? kGroupFixed : kGroupDynamic,
                       kinematic ? kMaskFixed : kMaskDynamic);
    rec.body->forceActivationState(DISABLE_DEACTIVATION);
    rec.writtenPosition = t.Position();
    rec.writtenRotation = t.Rotation();
    rec.kinematic = kinematic;
    rec.mass = mass;
    rec.dirty = false;
  }

  // Builds what registered or changed since the last step.
  void SyncStructure() {
    structureDirty = false;
    for (auto& b : bodies)
      if (b->body &&
          (b->rigidbody->isKinematic() != b->kinematic || MassOf(b->rigidbody->mass()) != b->mass))
        b->dirty = true;

    std::vector<ColliderRec*> changed;
    for (auto& up : colliders) {
      ColliderRec& rec = *up;
      if (!rec.collider) continue;
      rec.friction = rec.collider->friction();
      rec.bounciness = rec.collider->bounciness();
      BuildKey want = KeyOf(*rec.collider);
      if (rec.built && want == rec.key) continue;
      if (rec.body) {
        rec.body->dirty = true;
        std::erase(rec.body->parts, &rec);
        rec.body = nullptr;
      }
      if (rec.object) {
        world.removeCollisionObject(rec.object.get());
        rec.object.reset();
      }
      rec.key = want;
      changed.push_back(&rec);
    }

    // Bodies leave the world before any shape they use is replaced.
    for (auto& b : bodies)
      if (b->dirty && b->body && b->body->isInWorld()) world.removeRigidBody(b->body.get());

    for (ColliderRec* rec : changed) {
      rec->shape = MakeShape(rec->key);
      rec->shape->setUserPointer(rec);
      rec->built = true;
      if (rec->key.home) {
        BodyRec* body = bodyIndex.at(rec->key.home);
        auto at = std::lower_bound(
            body->parts.begin(), body->parts.end(), rec,
            [](const ColliderRec* x, const ColliderRec* y) { return x->serial < y->serial; });
        body->parts.insert(at, rec);
        rec->body = body;
        body->dirty = true;
      } else {
        BuildStandalone(*rec);
      }
    }

    for (auto& b : bodies) {
      if (!b->dirty) continue;
      std::erase_if(b->parts, [](const ColliderRec* p) { return !p->collider; });
      BuildBody(*b);
    }
    std::erase_if(colliders, [](const auto& c) { return !c->collider; });
  }

  // ---- Stepping ----

  void PushBodies(float dt) {
    const btVector3 g = ToBt(gravity);
    for (auto& up : bodies) {
      BodyRec& rec = *up;
      Rigidbody& rigidbody = *rec.rigidbody;
      btRigidBody& body = *rec.body;
      const Transform& t = rigidbody.transform();
      const Vec3 p = t.Position();
      const Quat q = t.Rotation();
      Rigidbody::Pending pending = rigidbody.m_pending;
      rigidbody.m_pending = {};

      if (rec.kinematic) {
        // Bullet derives the kinematic velocity from where the body was to where it is now.
        const btTransform want =
            Pose(rigidbody.m_movePosition.value_or(p), rigidbody.m_moveRotation.value_or(q)) *
            rec.offset;
        if (!(want == body.getWorldTransform())) {
          const bool jump =
              (want.getOrigin() - body.getWorldTransform().getOrigin()).length() > kJumpSpeed * dt;
          body.setWorldTransform(want);
          if (jump) body.setInterpolationWorldTransform(want);
        }
        continue;
      }

      const bool teleported = p != rec.writtenPosition || q != rec.writtenRotation;
      if (teleported || rigidbody.m_movePosition || rigidbody.m_moveRotation) {
        const btTransform pose =
            Pose(rigidbody.m_movePosition.value_or(p), rigidbody.m_moveRotation.value_or(q)) *
            rec.offset;
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.updateInertiaTensor();
      }
      const btVector3 free(rigidbody.m_freezeRotationX ? 0 : 1, rigidbody.m_freezeRotationY ? 0 : 1,
                           rigidbody.m_freezeRotationZ ? 0 : 1);
      body.setAngularFactor(free);
      body.setGravity(rigidbody.m_useGravity ? g : btVector3(0, 0, 0));
      body.setDamping(DampingOf(rigidbody.m_drag, dt), DampingOf(rigidbody.m_angularDrag, dt));
      body.setLinearVelocity(ToBt(rigidbody.m_velocity));
      body.setAngularVelocity(ToBt(rigidbody.m_angularVelocity) * free);
      rec.stepVelocity = rigidbody.m_velocity;

      const btVector3 com = body.getCenterOfMassPosition();
      body.applyCentralForce(ToBt(pending.force + pending.pointForce));
      body.applyTorque(ToBt(pending.torque + pending.pointForceMoment) -
                       com.cross(ToBt(pending.pointForce)));
      body.applyCentralImpulse(ToBt(pending.impulse + pending.pointImpulse));
      body.applyTorqueImpulse(ToBt(pending.torqueImpulse + pending.pointImpulseMoment) -
                              com.cross(ToBt(pending.pointImpulse)));
      const Vec3 spin = pending.spinChange + pending.spinAcceleration * dt;
      if (spin != Vec3(0)) body.setAngularVelocity(body.getAngularVelocity() + ToBt(spin) * free);
    }
  }

  // Standalone colliders follow their objects; a static one that moves turns kinematic.
  void PushColliders(float dt) {
    for (auto& up : colliders) {
      ColliderRec& rec = *up;
      if (!rec.object) continue;
      const Transform& t = rec.collider->transform();
      const Vec3 p = t.Position();
      const Quat q = t.Rotation();
      if (p == rec.lastPosition && q == rec.lastRotation) continue;
      rec.lastPosition = p;
      rec.lastRotation = q;
      const btTransform pose = StandalonePose(rec, p, q);
      if (!rec.key.trigger && !rec.moving) {
        rec.moving = true;
        auto* body = btRigidBody::upcast(rec.object.get());
        world.removeRigidBody(body);
        MakeKinematic(*body);
        world.addRigidBody(body, kGroupFixed, kMaskFixed);
        body->forceActivationState(DISABLE_DEACTIVATION);
      }
      const bool jump = (pose.getOrigin() - rec.object->getWorldTransform().getOrigin()).length() >
                        kJumpSpeed * dt;
      rec.object->setWorldTransform(pose);
      if (jump || rec.key.trigger) rec.object->setInterpolationWorldTransform(pose);
    }
  }

  void WriteBack() {
    for (auto& up : bodies) {
      BodyRec& rec = *up;
      Rigidbody& rigidbody = *rec.rigidbody;
      const btRigidBody& body = *rec.body;
      if (!rec.kinematic || rigidbody.m_movePosition || rigidbody.m_moveRotation) {
        Transform& t = rigidbody.transform();
        const btTransform pose = body.getWorldTransform() * rec.offset.inverse();
        t.SetPosition(ToVec(pose.getOrigin()));
        t.SetRotation(ToQuat(pose.getRotation()));
        rec.writtenPosition = t.Position();
        rec.writtenRotation = t.Rotation();
      }
      rigidbody.m_velocity = ToVec(body.getLinearVelocity());
      rigidbody.m_angularVelocity = ToVec(body.getAngularVelocity());
      rigidbody.m_movePosition.reset();
      rigidbody.m_moveRotation.reset();
    }
  }

  // ---- Events ----

  static Vec3 VelocityOf(const ColliderRec& rec) {
    if (rec.body)
      return rec.body->kinematic ? ToVec(rec.body->body->getLinearVelocity())
                                 : rec.body->stepVelocity;
    if (auto* body = btRigidBody::upcast(rec.object.get())) return ToVec(body->getLinearVelocity());
    return Vec3(0);
  }

  std::vector<Event> CollectEvents() {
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

  // Calls `fn(component, other)` on every running component of `self`'s object and, when the
  // collider belongs to a body on an ancestor, of that body's object too.
  template <class Fn>
  static void Deliver(Collider& self, const Handle<Collider>& other, Fn&& fn) {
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

  static void Dispatch(const std::vector<Event>& events) {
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

  // ---- Queries ----

  // Colliders that appeared since the last step are found at once (a level's first frame
  // probes its ground before any step); other changes wait for the step.
  void BuildPending() {
    if (structureDirty) SyncStructure();
  }

  // Whether the shape of `rec` (found on `object`, compound child `index`) contains `point`.
  static bool Contains(const ColliderRec& rec, const btCollisionObject& object, int index,
                       const btVector3& point) {
    btTransform pose = object.getWorldTransform();
    if (rec.body && rec.body->compound && index >= 0 &&
        index < rec.body->compound->getNumChildShapes())
      pose = pose * rec.body->compound->getChildTransform(index);
    return ContainsLocal(*rec.shape, pose.invXform(point));
  }

  struct RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(const btVector3& f, const btVector3& t, bool triggers, bool all)
        : from(f), to(t), hitTriggers(triggers), collectAll(all) {
      m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // the precise one
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return object->getUserIndex() != kTagNone && (hitTriggers || !IsTriggerObject(object));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      const ColliderRec* rec = PartAt(r.m_collisionObject, index);
      if (!rec || !rec->collider || Contains(*rec, *r.m_collisionObject, index, from))
        return m_closestHitFraction;
      btVector3 normal =
          normalInWorld ? r.m_hitNormalLocal
                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      if (normal.length2() > 0) normal.normalize();
      RaycastHit hit;
      hit.point = ToVec(from.lerp(to, r.m_hitFraction));
      hit.normal = ToVec(normal);
      hit.distance = (to - from).length() * r.m_hitFraction;
      hit.collider = rec->collider;
      hits.push_back(hit);
      if (collectAll) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      return r.m_hitFraction;
    }
    btVector3 from, to;
    bool hitTriggers;
    bool collectAll;
    std::vector<RaycastHit> hits;
  };

  std::vector<RaycastHit> Cast(Vec3 origin, Vec3 direction, float maxDistance, bool triggers,
                               bool all) {
    const float length = glm::length(direction);
    if (!(length > 0) || !(maxDistance > 0)) return {};
    const float distance = std::min(maxDistance, kMaxRayDistance);
    BuildPending();
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction / length * distance);
    RayCollector collector(from, to, triggers, all);
    world.rayTest(from, to, collector);
    std::vector<RaycastHit>& hits = collector.hits;
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
      return a.distance < b.distance;
    });
    if (!all && hits.size() > 1) hits.resize(1);
    return std::move(hits);
  }

  struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const btCollisionObject* p, bool triggers) : probe(p), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return object->getUserIndex() != kTagNone && (hitTriggers || !IsTriggerObject(object));
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
      if (point.getDistance() > 0) return 0;
      const bool probeFirst = w0->getCollisionObject() == probe;
      ColliderRec* rec = PartAt(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                probeFirst ? index1 : index0);
      if (rec && rec->collider) found.push_back(rec);
      return 0;
    }
    const btCollisionObject* probe;
    bool hitTriggers;
    std::vector<ColliderRec*> found;
  };

  std::vector<ColliderRec*> Overlap(Vec3 center, float radius, bool triggers) {
    if (!(radius > 0)) return {};
    BuildPending();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector collector(&probe, triggers);
    world.contactTest(&probe, collector);
    std::vector<ColliderRec*>& found = collector.found;
    std::sort(found.begin(), found.end(),
              [](const ColliderRec* a, const ColliderRec* b) { return a->serial < b->serial; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return std::move(found);
  }

  Engine& engine;
  Vec3 gravity{0, -9.81f, 0};
  btDefaultCollisionConfiguration configuration;
  SpeculativeDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter filter{*this};
  // Records in registration order, which keeps building and stepping deterministic.
  std::vector<std::unique_ptr<ColliderRec>> colliders;
  std::vector<std::unique_ptr<BodyRec>> bodies;
  std::unordered_map<const Collider*, ColliderRec*> colliderIndex;
  std::unordered_map<const Rigidbody*, BodyRec*> bodyIndex;
  std::uint64_t nextSerial = 1;
  bool structureDirty = false;  // something registered or left since the last build
  std::set<std::pair<std::uint64_t, std::uint64_t>> ignored;  // collider ids
  std::map<PairKey, PairState> pairs;  // touching or overlapping after the last step
};

Physics::Physics(Engine& engine) : m_impl(std::make_unique<Impl>(engine)) {}

Physics::~Physics() = default;

Vec3 Physics::gravity() const { return m_impl->gravity; }

void Physics::SetGravity(Vec3 gravity) {
  m_impl->gravity = gravity;
  m_impl->world.setGravity(ToBt(gravity));
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  Impl& impl = *m_impl;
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
    if (recA && recB) impl.pairs.erase(PairKey(std::minmax(recA->serial, recB->serial)));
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
  impl.dispatcher.Prepare(dt, glm::length(impl.gravity));
  impl.world.stepSimulation(dt, 0, dt);
  impl.WriteBack();
}

void Physics::AfterFixedStep(Scene& scene) { Impl::Dispatch(m_impl->CollectEvents()); }

void Physics::Register(Collider& collider) { m_impl->Add(collider); }
void Physics::Unregister(Collider& collider) { m_impl->Remove(collider); }
void Physics::Register(Rigidbody& body) { m_impl->Add(body); }
void Physics::Unregister(Rigidbody& body) { m_impl->Remove(body); }

}  // namespace rb
