// The world's bookkeeping: registration, building the Bullet side, and stepping.

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

namespace {

// A kinematic or following object moved faster than this (m/s) jumped: it pushes nothing.
constexpr float kJumpSpeed = 100.0f;
// Steps a still object keeps its broadphase proxy among the moving ones (a second).
constexpr int kRetireSteps = 50;
// Smallest box half extent or radius (metres) handed to Bullet.
constexpr float kMinExtent = 1e-3f;
// Upper limit of the box margin. MakeShape goes below it once the smallest half extent is under
// 0.16 m.
constexpr float kBoxMargin = 0.04f;

// Raises a too small mass to the minimum. Bullet takes a mass of 0 as immovable, which is kept for
// kinematic bodies.
float MassOf(float mass) { return mass < Rigidbody::kMinMass ? Rigidbody::kMinMass : mass; }

// Bullet damping d scales velocity by (1 - d)^dt; pick it so one step scales by 1/(1 + k dt).
float DampingOf(float perSecond, float dt) {
  // Worked example: with k 1 and dt 0.02, keep is 1.02^-50, about 0.37, so d is about 0.63. Over
  // one step Bullet then scales by 0.37^0.02, which is 1/1.02 again.
  if (!(perSecond > 0) || dt <= 0) return 0;
  const double keep = std::pow(1.0 + double(perSecond) * dt, -1.0 / dt);
  return static_cast<float>(std::clamp(1.0 - keep, 0.0, 1.0));
}

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Turns a key into a Bullet shape with the scale baked in. KeyOf has already made the scale
// positive. The centre is not part of the shape; it goes into the pose or the body's offset.
std::unique_ptr<btCollisionShape> MakeShape(const BuildKey& key) {
  const Vec3 s = key.scale;
  switch (key.shape.kind) {
    case ColliderShape::Kind::Box: {
      Vec3 half = Abs(key.shape.size * s) * 0.5f;
      // A box flattened to zero on some axis still gets a little thickness.
      half = glm::max(half, Vec3(kMinExtent));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin lies inside the box; small boxes need a smaller one.
      box->setMargin(std::min(kBoxMargin, 0.25f * std::min({half.x, half.y, half.z})));
      return box;
    }
    case ColliderShape::Kind::Sphere: {
      // A sphere cannot be stretched, so the largest axis decides: radius 0.5 under scale (1, 2,
      // 3) becomes 1.5.
      const float r = std::fabs(key.shape.radius) * std::max({s.x, s.y, s.z});
      return std::make_unique<btSphereShape>(std::max(r, kMinExtent));
    }
    case ColliderShape::Kind::Capsule: {
      const float r = std::max(std::fabs(key.shape.radius) * std::max(s.x, s.z), kMinExtent);
      const float h = std::fabs(key.shape.height) * s.y;
      // Our height includes both caps, Bullet's is only the straight part: height 2 with radius
      // 0.5 gives 1. A height below the diameter gives 0, which leaves a sphere.
      return std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2 * r));
    }
  }
  return nullptr;
}

// Serves only as a weight when BuildBody shares a mass among several parts. A kind not listed
// counts as 1.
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
      // The straight cylinder plus two half balls, which make one full sphere.
      return kPi * r * r * 2 * c.getHalfHeight() + 4.0f / 3.0f * kPi * r * r * r;
    }
    default: return 1;
  }
}

// Bullet multiplies both. Friction takes the smaller value, so that a collider set to 0 (a
// character's capsule) slides on anything; bounciness takes the mean.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                      int index0, const btCollisionObjectWrapper* wrap1, int, int index1) {
  const ColliderRec* a = PartAt(wrap0->getCollisionObject(), index0);
  const ColliderRec* b = PartAt(wrap1->getCollisionObject(), index1);
  // If either side has no record, the values Bullet has already combined stay in place.
  if (a && b) {
    point.m_combinedFriction = std::min(a->friction, b->friction);
    point.m_combinedRestitution = 0.5f * (a->bounciness + b->bounciness);
  }
  return true;
}

}  // namespace

Physics::Impl::Impl(Engine& e) : engine(e) {
  world.setGravity(ToBt(gravity));
  // With true, DynamicsWorld::updateAabbs would hand over to Bullet's own pass and still objects
  // would no longer be skipped.
  world.setForceUpdateAllAabbs(false);
  // Penetration is always worked off apart from the velocity, so that a body resting or
  // sunk into the ground after a hard landing does not report a push-out speed.
  world.getSolverInfo().m_splitImpulsePenetrationThreshold = BT_LARGE_FLOAT;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // This hook is one global for the whole process, so the function keeps no state and finds its
  // records through the objects. Bullet calls it only for objects flagged
  // CF_CUSTOM_MATERIAL_CALLBACK, which BuildStandalone and BuildBody set.
  gContactAddedCallback = &CombineMaterials;
}

Physics::Impl::~Impl() {
  // The world holds raw pointers, so everything is taken out before the records that own the
  // objects are destroyed.
  for (auto& b : bodies)
    if (b->body && b->body->isInWorld()) world.removeRigidBody(b->body.get());
  for (auto& c : colliders)
    if (c->object) world.removeCollisionObject(c->object.get());
}

void DynamicsWorld::updateAabbs() {
  if (m_forceUpdateAllAabbs) return btDiscreteDynamicsWorld::updateAabbs();
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    if (!object->isActive()) continue;  // static and sleeping ones, as Bullet does
    btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    // Objects with neither tag have no counter and are updated in full each time.
    int* still = nullptr;
    if (object->getUserIndex() == kTagCollider)
      still = &static_cast<ColliderRec*>(object->getUserPointer())->stillSteps;
    else if (object->getUserIndex() == kTagBody)
      still = &static_cast<BodyRec*>(object->getUserPointer())->stillSteps;
    // Dynamic bodies are moved by Bullet itself, so they never count as still.
    const bool movedByBullet = object->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
                               !object->isStaticOrKinematicObject();
    // User index 2 holds the update revision and index 3 the proxy id of the last full update.
    // Setting a transform or shape changes the first, and leaving and re-entering the world
    // changes the second, so either one forces a fresh box.
    if (still && !movedByBullet && object->getUserIndex2() == object->getUpdateRevisionInternal() &&
        object->getUserIndex3() == proxy->m_uniqueId) {
      if (*still < kRetireSteps) {
        ++*still;
        // Setting the same box again keeps the proxy among the moving ones. After kRetireSteps
        // such steps the call stops and the broadphase can retire it.
        m_broadphasePairCache->setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, m_dispatcher1);
      }
      continue;
    }
    if (still) *still = 0;
    updateSingleAabb(object);
    // Stored after the update, so that the next step compares with what the box was really
    // computed from.
    object->setUserIndex2(object->getUpdateRevisionInternal());
    object->setUserIndex3(proxy->m_uniqueId);
  }
}

// ---- Registration ----

void Physics::Impl::Add(Collider& collider) {
  // Adding the same collider twice does nothing. Only the record is made here; SyncStructure
  // builds the Bullet object later.
  if (colliderIndex.count(&collider)) return;
  auto rec = std::make_unique<ColliderRec>();
  rec->collider = &collider;
  rec->id = collider.id();
  // Serials only grow, so they give a stable order for compound parts and query results.
  rec->serial = nextSerial++;
  colliderIndex[&collider] = rec.get();
  colliders.push_back(std::move(rec));
  structureDirty = true;
}

void Physics::Impl::Remove(Collider& collider) {
  auto it = colliderIndex.find(&collider);
  if (it == colliderIndex.end()) return;
  ColliderRec& rec = *it->second;
  colliderIndex.erase(it);
  // The component may be gone after this call. The record can live on until the next
  // SyncStructure, and a null collider marks it as dead for queries and for the clean-up there.
  rec.collider = nullptr;
  if (rec.object) {
    world.removeCollisionObject(rec.object.get());
    rec.object.reset();
  }
  // The body's shape still points at this collider's shape, so neither can be freed yet.
  if (rec.body) rec.body->dirty = true;  // keeps the record until its shape is rebuilt
  structureDirty = true;
  // Pairs are keyed by two serials, and the removed collider may be on either side.
  std::erase_if(pairs, [&](const auto& p) {
    return p.first.first == rec.serial || p.first.second == rec.serial;
  });
}

void Physics::Impl::Add(Rigidbody& rigidbody) {
  if (bodyIndex.count(&rigidbody)) return;
  auto rec = std::make_unique<BodyRec>();
  rec->rigidbody = &rigidbody;
  bodyIndex[&rigidbody] = rec.get();
  bodies.push_back(std::move(rec));
  structureDirty = true;
  // KeyOf depends on which bodies are registered, so a new body can change the home of colliders
  // that have not changed themselves.
  bodiesChanged = true;
}

void Physics::Impl::Remove(Rigidbody& rigidbody) {
  auto it = bodyIndex.find(&rigidbody);
  if (it == bodyIndex.end()) return;
  BodyRec* rec = it->second;
  bodyIndex.erase(it);
  if (rec->body && rec->body->isInWorld()) world.removeRigidBody(rec->body.get());
  // The parts outlive the body. Marked as not built, they get a new key in the next SyncStructure
  // and become standalone or join another body.
  for (ColliderRec* part : rec->parts) {
    part->body = nullptr;
    part->built = false;
  }
  std::erase_if(bodies, [&](const auto& b) { return b.get() == rec; });
  structureDirty = true;
  bodiesChanged = true;
}

// ---- Building ----

BuildKey Physics::Impl::KeyOf(const Collider& collider) const {
  BuildKey key;
  key.shape = collider.Shape();
  key.center = collider.center();
  key.scale = Abs(collider.transform().LossyScale());
  key.trigger = collider.isTrigger();
  key.layer = std::max(0, layers.IndexOf(collider.layer()));  // unknown: reported at load
  key.attached = collider.attachedRigidbody();
  // Only a solid collider on the same game object as its registered body becomes part of that
  // body. Triggers, and colliders on other objects below the body, stay standalone and follow
  // their own transforms.
  if (key.attached && !key.trigger && &key.attached->gameObject() == &collider.gameObject() &&
      bodyIndex.count(key.attached))
    key.home = key.attached;
  return key;
}

// Builds Bullet's group and mask for one kind over a set of layers, one bit per layer: layers 0
// and 3 make the set 9. The group has a bit for each own layer. The mask has a bit for each kind
// and layer pair that both kKindMeets and the layer table allow.
std::pair<int, int> Physics::Impl::FilterOf(int kind, std::uint32_t layerSet) const {
  int group = 0, mask = 0;
  for (int layer = 0; layer < layers.count(); ++layer) {
    if (!(layerSet >> layer & 1)) continue;
    group |= FilterBit(kind, layer);
    const std::uint32_t meets = layers.Meets(layer);
    for (int other = 0; other < layers.count(); ++other) {
      if (!(meets >> other & 1)) continue;
      for (int k = 0; k < kKindCount; ++k)
        if (kKindMeets[kind] >> k & 1) mask |= FilterBit(k, other);
    }
  }
  return {group, mask};
}

// Kind of a standalone collider. One attached to a rigidbody is filed with the moving kinds
// although it has a Bullet object of its own.
std::pair<int, int> Physics::Impl::FilterOf(const ColliderRec& rec) const {
  const int kind = rec.key.trigger ? (rec.key.attached ? kKindBody : kKindFreeTrigger)
                                   : (rec.key.attached ? kKindKinematic : kKindFixed);
  return FilterOf(kind, std::uint32_t(1) << rec.key.layer);
}

std::pair<int, int> Physics::Impl::FilterOf(const BodyRec& rec) const {
  std::uint32_t layerSet = 0;
  for (const ColliderRec* part : rec.parts) layerSet |= std::uint32_t(1) << part->key.layer;
  // A body without parts has no layer, so it is filed under layer 0 (the set 1) to keep its group
  // from being empty.
  return FilterOf(rec.kinematic ? kKindKinematic : kKindBody, layerSet ? layerSet : 1);
}

btTransform Physics::Impl::StandalonePose(const ColliderRec& rec, const Vec3& p, const Quat& q) {
  // The centre is scaled before it is turned: a centre of (0, 1, 0) under scale 2 lies 2 m along
  // the object's own up axis.
  return Pose(p + q * (rec.key.scale * rec.key.center), q);
}

void Physics::Impl::MakeKinematic(btRigidBody& body) {
  body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                         btCollisionObject::CF_KINEMATIC_OBJECT);
}

// Gives a collider its own Bullet object. Triggers become plain collision objects without contact
// response. Solid ones become rigid bodies of mass 0, static until PushColliders first sees them
// move.
void Physics::Impl::BuildStandalone(ColliderRec& rec) {
  const Transform& t = rec.collider->transform();
  // Remembered so that PushColliders can tell a real move from a queued pose that is already in
  // place.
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
    const auto [group, mask] = FilterOf(rec);
    world.addCollisionObject(object.get(), group, mask);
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
  // A collider that has moved once stays kinematic through later rebuilds.
  if (rec.moving) MakeKinematic(*body);
  const auto [group, mask] = FilterOf(rec);
  world.addRigidBody(body.get(), group, mask);
  if (rec.moving) body->forceActivationState(DISABLE_DEACTIVATION);
  rec.object = std::move(body);
}

// Builds or rebuilds the Bullet body from its current parts. Bullet wants the body frame at the
// centre of mass, so rec.offset holds the step from the object's frame to it: poses are multiplied
// by it going in and by its inverse coming out in WriteBack.
void Physics::Impl::BuildBody(BodyRec& rec) {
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
    // An empty shape has no useful inertia of its own. With mass 2 this gives 0.2 on each axis, so
    // that torques still turn the body.
    inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a half-metre ball's
  } else if (rec.parts.size() == 1) {
    const ColliderRec& part = *rec.parts.front();
    shape = part.shape.get();
    // A single part is used directly, without a compound, and its centre serves as the centre of
    // mass.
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
    // Volumes 1 and 3 with mass 8 give 2 and 6. Without any volume the parts share the mass
    // equally.
    for (btScalar& m : masses) m = volume > 0 ? m / volume * mass : mass / masses.size();
    btTransform principal;
    compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    // calculatePrincipalAxisTransform only reports the new frame and does not move the children.
    // Each child is shifted the opposite way here, so the parts keep their place on the object
    // once offset is applied.
    const btTransform toPrincipal = principal.inverse();
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
      compound->updateChildTransform(i, toPrincipal * compound->getChildTransform(i), false);
    // The loop above passes false to skip this work per child, so it is done once at the end.
    compound->recalculateLocalAabb();
    rec.offset = principal;
    shape = compound.get();
  }

  // Bullet expects a kinematic body to have no mass. rec.mass still keeps the real one for the
  // change check in SyncStructure.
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
  // The body must have switched to the new shape first, because this line frees the old compound.
  rec.compound = std::move(compound);  // the previous one goes only now
  int flags = rec.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  // Bullet marks a body of mass 0 as static, so that flag is cleared before the kinematic one is
  // set. Clearing both also lets a body return from kinematic to dynamic.
  flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rec.body->setCollisionFlags(flags);

  const btTransform pose = Pose(t.Position(), t.Rotation()) * rec.offset;
  rec.body->setWorldTransform(pose);
  rec.body->setInterpolationWorldTransform(pose);
  // The world inertia depends on the rotation, and setting the transform does not refresh it.
  rec.body->updateInertiaTensor();
  rec.kinematic = kinematic;
  const auto [group, mask] = FilterOf(rec);
  world.addRigidBody(rec.body.get(), group, mask);
  rec.body->forceActivationState(DISABLE_DEACTIVATION);
  // PushBodies compares with this pose to notice that game code has moved the object.
  rec.writtenPosition = t.Position();
  rec.writtenRotation = t.Rotation();
  rec.mass = mass;
  rec.dirty = false;
}

// Builds what registered or changed since the last step. After a body came or went, or a
// scene load, every collider is looked at again; otherwise only new ones and those whose own
// version or whose transform's stamps moved, and a move alone only queues the pose for
// PushColliders. (A crowd switching its attack volumes on and off registers colliders most
// frames; a full pass for each would re-key thousands.)
void Physics::Impl::SyncStructure() {
  // The flags are copied and cleared at the start, so that a change made during this pass is kept
  // for the next one.
  bool everything = bodiesChanged;
  structureDirty = false;
  bodiesChanged = false;
  if (engine.SceneLoads() != layersSceneLoad) {
    layersSceneLoad = engine.SceneLoads();
    if (std::string problem = layers.Load(engine.scene()); !problem.empty())
      engine.log().Error("Scene \"" + engine.scene().name() + "\": " + problem);
    // New filter bits for everything, kept objects included.
    for (auto& c : colliders) c->built = false;
    for (auto& b : bodies) b->dirty = true;
    everything = true;
  }
  // Mass and the kinematic switch are compared with the built values here, so changing them needs
  // no registration.
  for (auto& b : bodies)
    if (b->body &&
        (b->rigidbody->isKinematic() != b->kinematic || MassOf(b->rigidbody->mass()) != b->mass))
      b->dirty = true;

  changed.clear();
  for (auto& up : colliders) {
    ColliderRec& rec = *up;
    if (!rec.collider) continue;
    const Transform& t = rec.collider->transform();
    const std::uint64_t poseStamp = t.ChangeStamp();
    const std::uint32_t version = rec.collider->version();
    if (!everything && rec.built && poseStamp == rec.poseStamp && version == rec.version) continue;
    rec.poseStamp = poseStamp;
    const std::uint64_t shapeStamp = t.ShapeStamp();
    // The object moved but its shape data did not, so a new pose is enough. Parts of a body have
    // no object of their own and are not queued.
    if (!everything && rec.built && shapeStamp == rec.shapeStamp && version == rec.version) {
      if (rec.object) moved.push_back(&rec);
      continue;
    }
    rec.shapeStamp = shapeStamp;
    rec.version = version;
    // Copied before the keys are compared, so a change of material alone takes effect without a
    // rebuild.
    rec.friction = rec.collider->friction();
    rec.bounciness = rec.collider->bounciness();
    BuildKey want = KeyOf(*rec.collider);
    if (rec.built && want == rec.key) {
      if (rec.object) moved.push_back(&rec);
      continue;
    }
    // The old tie is cut here, while the list of parts is still valid. The loop over changed
    // decides where the collider goes next.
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
      // Parts stay sorted by serial, so a rebuilt collider returns to its old place: 5 goes
      // between 3 and 9. The child order then does not depend on the order of changes.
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
    // Parts of removed colliders must go before BuildBody reads them. Remove has marked the body
    // as dirty for this.
    std::erase_if(b->parts, [](const ColliderRec* p) { return !p->collider; });
    BuildBody(*b);
  }
  // Dead records leave the queue before the next line frees them. Freeing comes last, since bodies
  // used their shapes until they were rebuilt above.
  std::erase_if(moved, [](const ColliderRec* c) { return !c->collider; });
  std::erase_if(colliders, [](const auto& c) { return !c->collider; });
}

// ---- Stepping ----

void Physics::Impl::PushBodies(float dt) {
  const btVector3 g = ToBt(gravity);
  for (auto& up : bodies) {
    BodyRec& rec = *up;
    Rigidbody& rigidbody = *rec.rigidbody;
    btRigidBody& body = *rec.body;
    const Transform& t = rigidbody.transform();
    const Vec3 p = t.Position();
    const Quat q = t.Rotation();
    Rigidbody::Pending pending = rigidbody.m_pending;
    // Cleared before the kinematic branch, so forces given to a kinematic body are dropped and not
    // saved up until it turns dynamic.
    rigidbody.m_pending = {};

    if (rec.kinematic) {
      // Bullet derives the kinematic velocity from where the body was to where it is now.
      const btTransform want =
          Pose(rigidbody.m_movePosition.value_or(p), rigidbody.m_moveRotation.value_or(q)) *
          rec.offset;
      // Writing an equal pose would still raise the update revision, and updateAabbs would never
      // see the body as still.
      if (!(want == body.getWorldTransform())) {
        const bool jump =
            (want.getOrigin() - body.getWorldTransform().getOrigin()).length() > kJumpSpeed * dt;
        body.setWorldTransform(want);
        // With the previous pose set to the new one the derived velocity is zero. At a dt of 0.02
        // this applies to moves of more than 2 m in one step.
        if (jump) body.setInterpolationWorldTransform(want);
      }
      continue;
    }

    // The compare is exact because WriteBack stores just what the transform returned. Any
    // difference means that something else moved the object, and the body jumps there with its
    // velocity kept.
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
    // The angular factor limits only what forces and contacts add. A velocity set directly must be
    // masked by hand.
    body.setAngularVelocity(ToBt(rigidbody.m_angularVelocity) * free);
    rec.stepVelocity = rigidbody.m_velocity;

    const btVector3 com = body.getCenterOfMassPosition();
    body.applyCentralForce(ToBt(pending.force + pending.pointForce));
    // Moves the moment of the point forces from the world origin to the centre of mass. A force of
    // 10 up at x 3 has a moment of 30; with the centre at x 1, 10 is taken off and 20 is left, a 2
    // m arm.
    body.applyTorque(ToBt(pending.torque + pending.pointForceMoment) -
                     com.cross(ToBt(pending.pointForce)));
    // Impulses change the velocity at once, so they must come after the velocities are set above,
    // or they would be overwritten.
    body.applyCentralImpulse(ToBt(pending.impulse + pending.pointImpulse));
    body.applyTorqueImpulse(ToBt(pending.torqueImpulse + pending.pointImpulseMoment) -
                            com.cross(ToBt(pending.pointImpulse)));
    // Changes the spin directly, whatever the inertia. It is added to the current value, which
    // already includes the torque impulses.
    const Vec3 spin = pending.spinChange + pending.spinAcceleration * dt;
    if (spin != Vec3(0)) body.setAngularVelocity(body.getAngularVelocity() + ToBt(spin) * free);
  }
}

// Standalone colliders follow their objects; a static one that moves turns kinematic.
void Physics::Impl::PushColliders(float dt) {
  for (ColliderRec* queued : moved) {
    ColliderRec& rec = *queued;
    // A later SyncStructure may have made the collider part of a body since it was queued.
    if (!rec.object) continue;
    const Transform& t = rec.collider->transform();
    const Vec3 p = t.Position();
    const Quat q = t.Rotation();
    // Also makes a collider that was queued twice harmless: the second time its pose already
    // matches.
    if (p == rec.lastPosition && q == rec.lastRotation) continue;
    rec.lastPosition = p;
    rec.lastRotation = q;
    const btTransform pose = StandalonePose(rec, p, q);
    if (!rec.key.trigger && !rec.moving) {
      rec.moving = true;
      auto* body = btRigidBody::upcast(rec.object.get());
      // Bullet sorts bodies into static and moving ones when they are added, so the body has to
      // leave and come back with its new flags and filter.
      world.removeRigidBody(body);
      MakeKinematic(*body);
      const auto [group, mask] = FilterOf(rec);
      world.addRigidBody(body, group, mask);
      // Bullet put the body to sleep when it was added as static, and a sleeping one would be
      // skipped.
      body->forceActivationState(DISABLE_DEACTIVATION);
    }
    const bool jump =
        (pose.getOrigin() - rec.object->getWorldTransform().getOrigin()).length() > kJumpSpeed * dt;
    rec.object->setWorldTransform(pose);
    // A solid collider that moves normally keeps its old interpolation pose, from which Bullet
    // derives the speed it pushes with. Triggers push nothing.
    if (jump || rec.key.trigger) rec.object->setInterpolationWorldTransform(pose);
  }
  moved.clear();
}

// Copies the result of a step back to the components. The order matters: the move requests are
// read first and cleared at the end, so each one serves a single step.
void Physics::Impl::WriteBack() {
  for (auto& up : bodies) {
    BodyRec& rec = *up;
    Rigidbody& rigidbody = *rec.rigidbody;
    const btRigidBody& body = *rec.body;
    // Without a move request a kinematic body follows its transform, so writing the pose back
    // would only add rounding errors.
    if (!rec.kinematic || rigidbody.m_movePosition || rigidbody.m_moveRotation) {
      Transform& t = rigidbody.transform();
      const btTransform pose = body.getWorldTransform() * rec.offset.inverse();
      t.SetPosition(ToVec(pose.getOrigin()));
      t.SetRotation(ToQuat(pose.getRotation()));
      // Read back from the transform instead of taken from pose, because the value may be rounded
      // on the way. PushBodies would take the smallest difference for a teleport.
      rec.writtenPosition = t.Position();
      rec.writtenRotation = t.Rotation();
    }
    // Done for kinematic bodies too, which then report the velocity Bullet derived from their
    // movement.
    rigidbody.m_velocity = ToVec(body.getLinearVelocity());
    rigidbody.m_angularVelocity = ToVec(body.getAngularVelocity());
    rigidbody.m_movePosition.reset();
    rigidbody.m_moveRotation.reset();
  }
}

}  // namespace rb
