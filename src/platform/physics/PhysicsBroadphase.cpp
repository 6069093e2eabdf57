// The broadphase: body-less proxies look for bodies only (see Broadphase in PhysicsImpl.h).

#include <algorithm>
#include <vector>

#include "platform/physics/PhysicsImpl.h"

namespace rb {

namespace {

// With more bodies than this, checking each one costs more than the tree search it replaces.
constexpr std::size_t kMaxListed = 48;

// Whether the tree search finds leaf `a` before leaf `b`: the fixed tree is searched before
// the moving one, and each tree depth first, second child first.
bool FoundBefore(const btDbvtProxy* a, const btDbvtProxy* b) {
  const bool fixedA = a->stage == btDbvtBroadphase::STAGECOUNT;
  const bool fixedB = b->stage == btDbvtBroadphase::STAGECOUNT;
  if (fixedA != fixedB) return fixedA;
  auto depthOf = [](const btDbvtNode* n) {
    int depth = 0;
    for (; n->parent; n = n->parent) ++depth;
    return depth;
  };
  const btDbvtNode* x = a->leaf;
  const btDbvtNode* y = b->leaf;
  int dx = depthOf(x), dy = depthOf(y);
  for (; dx > dy; --dx) x = x->parent;
  for (; dy > dx; --dy) y = y->parent;
  while (x->parent != y->parent) {
    x = x->parent;
    y = y->parent;
  }
  return x == x->parent->childs[1];
}

}  // namespace

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                           int shapeType, void* userPtr, int group, int mask,
                                           btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(
      btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher));
  if (!Bodyless(*proxy)) m_bodies.push_back(proxy);
  return proxy;
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (!Bodyless(*proxy)) std::erase(m_bodies, static_cast<btDbvtProxy*>(proxy));
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void Broadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin,
                         const btVector3& aabbMax, btDispatcher* dispatcher) {
  if (!Bodyless(*absproxy) || m_bodies.size() > kMaxListed)
    return btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
  // Bullet's own update of the trees and stages, with the search deferred; it marks the
  // cache for cleanup exactly when it would have searched.
  const bool cleanup = m_needcleanup;
  m_needcleanup = false;
  m_deferedcollide = true;
  btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
  m_deferedcollide = false;
  const bool searched = m_needcleanup;
  m_needcleanup = cleanup || searched;
  if (!searched) return;
  auto& proxy = *static_cast<btDbvtProxy*>(absproxy);
  OfferBodies(proxy);
  CountOthers(proxy);
}

void Broadphase::OfferBodies(btDbvtProxy& proxy) {
  m_found.clear();
  for (btDbvtProxy* body : m_bodies)
    if (Intersect(body->leaf->volume, proxy.leaf->volume)) m_found.push_back(body);
  for (std::size_t i = 1; i < m_found.size(); ++i)
    for (std::size_t j = i; j > 0 && FoundBefore(m_found[j], m_found[j - 1]); --j)
      std::swap(m_found[j], m_found[j - 1]);
  for (btDbvtProxy* body : m_found) {
    m_paircache->addOverlappingPair(body, &proxy);
    ++m_newpairs;
  }
}

// The cleanup walks max(count, a tenth of the cache) pairs, never more than the cache holds,
// and every pair added after this also raises the count: once the count reaches the cache's
// size, no overlap left uncounted can change the walk.
void Broadphase::CountOthers(const btDbvtProxy& proxy) {
  const int enough = m_paircache->getNumOverlappingPairs();
  if (m_newpairs >= enough) return;
  const btDbvtVolume& volume = proxy.leaf->volume;
  m_stack.clear();
  for (const btDbvt& tree : m_sets)
    if (tree.m_root) m_stack.push_back(tree.m_root);
  while (!m_stack.empty()) {
    const btDbvtNode* node = m_stack.back();
    m_stack.pop_back();
    if (node == proxy.leaf || !Intersect(node->volume, volume)) continue;
    if (node->isinternal()) {
      m_stack.push_back(node->childs[0]);
      m_stack.push_back(node->childs[1]);
    } else if (Bodyless(*static_cast<const btDbvtProxy*>(node->data)) && ++m_newpairs >= enough) {
      return;
    }
  }
}

}  // namespace rb
