// Ray casts and overlap queries.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/physics/PhysicsImpl.h"

namespace rb {

namespace {

// Tests a point in the shape's own frame. The comparisons are strict, so a point exactly on the
// surface counts as outside, and a shape kind not listed here contains nothing.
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
      // Nearest point of the capsule's inner segment, which runs along local Y. With hh 0.5 and
      // p.y 0.9 it is y 0.5, so p must lie within the radius of that cap centre.
      const btVector3 axis(0, std::clamp(p.y(), -hh, hh), 0);
      return (p - axis).length2() < c.getRadius() * c.getRadius();
    }
    default: return false;
  }
}

}  // namespace

// Queries call this first, so that colliders added or removed since the last step are taken into
// account. It only builds: poses queued in moved wait for PushColliders.
void Physics::Impl::BuildPending() {
  if (structureDirty) SyncStructure();
}

// The index picks a compound's child, whose transform is put on top of the body's. For a single
// shape (index -1) the object's world transform is already the shape's own.
bool Physics::Impl::Contains(const ColliderRec& rec, const btCollisionObject& object, int index,
                             const btVector3& point) {
  btTransform pose = object.getWorldTransform();
  if (rec.body && rec.body->compound && index >= 0 &&
      index < rec.body->compound->getNumChildShapes())
    pose = pose * rec.body->compound->getChildTransform(index);
  return ContainsLocal(*rec.shape, pose.invXform(point));
}

// Gathers ray hits in one of two ways: every hit along the ray, or ever nearer ones, where each
// accepted hit shortens the ray. The layer filter plays no part, because needsCollision replaces
// Bullet's group and mask test.
struct Physics::Impl::RayCollector : btCollisionWorld::RayResultCallback {
  RayCollector(const btVector3& f, const btVector3& t, bool triggers, bool all)
      : from(f), to(t), hitTriggers(triggers), collectAll(all) {
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // the precise one
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == kTagNone || (!hitTriggers && IsTriggerObject(object)))
      return false;
    // A ray that starts inside a shape never hits it (below), and a ground probe starts
    // inside its own character's capsule: a single shape is ruled out here, before the cast.
    // A compound's parts are checked one by one as they are hit.
    const bool compound = object->getUserIndex() == kTagBody &&
                          static_cast<const BodyRec*>(object->getUserPointer())->compound;
    if (compound) return true;
    const ColliderRec* rec = PartAt(object, -1);
    return !rec || !rec->collider || !Contains(*rec, *object, -1, from);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderRec* rec = PartAt(r.m_collisionObject, index);
    // Returning the current fraction unchanged ignores this hit and lets the ray go on to what
    // lies behind it.
    if (!rec || !rec->collider || Contains(*rec, *r.m_collisionObject, index, from))
      return m_closestHitFraction;
    btVector3 normal =
        normalInWorld ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A zero normal is left as it is, since normalizing it would divide by zero.
    if (normal.length2() > 0) normal.normalize();
    RaycastHit hit;
    hit.point = ToVec(from.lerp(to, r.m_hitFraction));
    hit.normal = ToVec(normal);
    hit.distance = (to - from).length() * r.m_hitFraction;
    hit.collider = rec->collider;
    hits.push_back(hit);
    // The fraction stays where it was, so a near hit does not cut off the farther ones.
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

std::vector<RaycastHit> Physics::Impl::Cast(Vec3 origin, Vec3 direction, float maxDistance,
                                            bool triggers, bool all) {
  const float length = glm::length(direction);
  // Written as negated comparisons so that NaN is turned away along with zero and negative values.
  if (!(length > 0) || !(maxDistance > 0)) return {};
  const float distance = std::min(maxDistance, kMaxRayDistance);
  BuildPending();
  const btVector3 from = ToBt(origin);
  // The direction need not be unit length: (0, -2, 0) with distance 5 ends 5 m below the origin.
  const btVector3 to = ToBt(origin + direction / length * distance);
  RayCollector collector(from, to, triggers, all);
  world.rayTest(from, to, collector);
  std::vector<RaycastHit>& hits = collector.hits;
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
  });
  // Even a nearest-only cast can hold several hits, each nearer than the one before. After the
  // sort the first is the answer.
  if (!all && hits.size() > 1) hits.resize(1);
  // hits is a reference into the collector, so without the move the vector would be copied.
  return std::move(hits);
}

struct Physics::Impl::OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const btCollisionObject* p, bool triggers) : probe(p), hitTriggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object->getUserIndex() != kTagNone && (hitTriggers || !IsTriggerObject(object));
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int,
                           int index0, const btCollisionObjectWrapper* w1, int,
                           int index1) override {
    // Bullet also reports points that are still a small gap apart. Only touching or penetrating
    // ones count.
    if (point.getDistance() > 0) return 0;
    // Bullet may pass the probe as either object, so the other side and its child index are picked
    // to match.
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

std::vector<ColliderRec*> Physics::Impl::Overlap(Vec3 center, float radius, bool triggers) {
  if (!(radius > 0)) return {};
  BuildPending();
  // The sphere and the probe live on the stack and are never added to the world. They only have to
  // outlast contactTest.
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCollector collector(&probe, triggers);
  world.contactTest(&probe, collector);
  std::vector<ColliderRec*>& found = collector.found;
  // One collider can be found through several contact points. Sorting by serial puts its repeats
  // side by side for unique, and returns the colliders in the order they registered.
  std::sort(found.begin(), found.end(),
            [](const ColliderRec* a, const ColliderRec* b) { return a->serial < b->serial; });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return std::move(found);
}

}  // namespace rb
