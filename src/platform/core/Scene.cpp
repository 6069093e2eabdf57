/*
 * Owns a scene's objects and takes their components through start, the per-frame hooks and
 * destruction. Registered components sit in m_components, with the hooks each is due at the same
 * index in m_due; m_sceneIndex points into both. Destroy only queues a request, ProcessDestroys
 * carries it out, and Collect later closes the gaps left in the arrays. On a scene change Unload
 * hands back the surviving objects and Adopt takes them into another scene.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/routine/Routines.h"
#include "platform/scene/Assets.h"

namespace rb {

namespace {
// The fallback also covers a stored value of another type: a flag read through Setting gives the
// fallback, not 0 or 1.
template <class T>
T SettingOr(const std::map<std::string, SceneSettingValue, std::less<>>& settings,
            std::string_view name, const T& fallback) {
  auto it = settings.find(name);
  if (it == settings.end()) return fallback;
  const T* v = std::get_if<T>(&it->second);
  return v ? *v : fallback;
}
}  // namespace

double Scene::Setting(std::string_view name, double fallback) const {
  return SettingOr(m_settings, name, fallback);
}
bool Scene::Flag(std::string_view name, bool fallback) const {
  return SettingOr(m_settings, name, fallback);
}
Vec3 Scene::VectorSetting(std::string_view name, const Vec3& fallback) const {
  return SettingOr(m_settings, name, fallback);
}
Color Scene::ColourSetting(std::string_view name, const Color& fallback) const {
  return SettingOr(m_settings, name, fallback);
}
std::vector<std::string> Scene::NamesSetting(std::string_view name) const {
  return SettingOr(m_settings, name, std::vector<std::string>{});
}

Scene::Scene(Engine& engine, std::string name) : m_engine(engine), m_name(std::move(name)) {}

Scene::~Scene() {
  // Objects go in list order, parents possibly before their children: that is safe because a
  // transform never touches its parent or children when it is destroyed. A component's destructor
  // still reaches the engine through its scene, so they go here, while the scene is whole.
  m_objects.clear();
}

GameObject& Scene::NewObject(std::string name, Transform* parent, bool live) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& o = *owned;
  m_objects.push_back(std::move(owned));
  o.m_live = live;
  if (parent) {
    o.m_transform.SetParent(parent, false);  // also works out activeInHierarchy
  } else {
    // A root gets no SetParent call to work out its flag, which starts as false.
    o.RefreshActive();
  }
  return o;
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, m_live);
}

void Scene::BringAllToLife() {
  // Set before the loop, so that objects an Awake creates are live at once and wake as their
  // components are added.
  m_live = true;
  for (GameObject* root : Roots())
    if (!root->m_live) BringToLife(*root);
}

// Even in a live scene no hooks run for this object until BringToLife reaches it, so a whole tree
// can be put together first.
GameObject& Scene::CreateDormant(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, false);
}

void Scene::BringToLife(GameObject& root) {
  // Mark the whole tree live first, so that objects an Awake activates run their own.
  std::vector<GameObject*> tree{&root};
  // The list grows while it is read, which puts parents ahead of their children.
  for (std::size_t i = 0; i < tree.size(); ++i)
    for (Transform* c : tree[i]->m_transform.Children()) tree.push_back(&c->gameObject());
  for (GameObject* o : tree) o->m_live = true;
  for (GameObject* o : tree) {
    // Tested on arrival, because an Awake earlier in the list may have turned this object off.
    if (o->m_dead || !o->m_activeInHierarchy) continue;
    for (std::size_t i = 0; i < o->m_components.size(); ++i) {
      Component& c = *o->m_components[i];
      if (c.m_dead || !o->m_activeInHierarchy) continue;
      c.EnsureAwake();
      if (c.m_enabled && o->m_activeInHierarchy) c.SetRunning(true);
    }
  }
}

GameObject* Scene::Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
  return m_engine.assets().Instantiate(*this, prefab, position, rotation, parent);
}

void Scene::RegisterComponent(Component& c) {
  c.m_sceneIndex = static_cast<std::uint32_t>(m_components.size());
  m_components.push_back(&c);
  m_due.push_back(c.DueHooks());
  // Counts registered components only; m_components.size() also includes the gaps that Collect has
  // yet to close.
  m_componentCount++;
}

void Scene::UnregisterComponent(Component& c) {
  // An unregistered component has index UINT32_MAX and fails this test, so a second call leaves
  // the arrays and the count alone.
  if (c.m_sceneIndex < m_components.size() && m_components[c.m_sceneIndex] == &c) {
    // Nulled rather than erased, so the other indexes stay right and a pass in progress does not
    // shift. The zero in m_due keeps ForEachRunning from touching the null.
    m_components[c.m_sceneIndex] = nullptr;
    m_due[c.m_sceneIndex] = 0;
    m_componentCount--;
    m_needsCollect = true;
  }
  c.m_sceneIndex = UINT32_MAX;
}

// A handle, so that a component destroyed before its turn resolves to null in RunStarts.
void Scene::QueueStart(Component& c) { m_pendingStart.push_back(Handle<Component>(&c)); }

void Scene::RunStarts() {
  // Start may create objects whose components start in this same pass.
  for (std::size_t i = 0; i < m_pendingStart.size(); ++i) {
    Component* c = m_pendingStart[i].Get();
    // A component that is not running when its turn comes is dropped with the queue, and needs
    // another QueueStart to get its Start.
    if (!c || c->m_started || !c->m_running || c->m_dead) continue;
    // Set before Start runs, so a second queue entry for the same component is skipped.
    c->m_started = true;
    c->SyncDispatch();
    c->Start();
  }
  m_pendingStart.clear();
}

template <class Fn>
void Scene::ForEachRunning(std::uint8_t hook, Fn&& fn) {
  // Components added during the pass wait for their Start in the next frame. The due entry is
  // read when the pass reaches it, so whatever an earlier hook disables or destroys is skipped.
  const std::size_t n = m_components.size();
  // Most entries call nothing (static level parts): eight at a time are skipped while none of
  // them is due. The word is read just before the skip, so no hook runs in between.
  const std::uint64_t lanes = 0x0101010101010101ull * hook;
  std::size_t i = 0;
  while (i < n) {
    // The word is read only when eight entries remain, so it never runs past the array; a shorter
    // tail goes one by one.
    if (n - i >= 8) {
      std::uint64_t word;
      // data() is fetched anew each time, as a hook may add components and make the array move.
      std::memcpy(&word, m_due.data() + i, sizeof word);
      // For a hook bit of 2, lanes is 0x0202020202020202, which tests that bit in all eight bytes
      // at once.
      if ((word & lanes) == 0) {
        i += 8;
        continue;
      }
    }
    for (const std::size_t end = std::min(i + 8, n); i < end; ++i)
      if (m_due[i] & hook) fn(*m_components[i]);
  }
}

void Scene::RunFixedUpdate() {
  ForEachRunning(Component::kHookFixedUpdate, [](Component& c) { c.FixedUpdate(); });
}
void Scene::RunUpdate() {
  ForEachRunning(Component::kHookUpdate, [](Component& c) { c.Update(); });
}
void Scene::RunLateUpdate() {
  ForEachRunning(Component::kHookLateUpdate, [](Component& c) { c.LateUpdate(); });
}

void Scene::Destroy(GameObject* object, double delay) {
  if (!object || object->m_dead || &object->scene() != this) return;
  // A delayed request does not mark the object as pending, so an immediate Destroy can still
  // overtake it; the handle then resolves to null when the delay ends.
  if (delay > 0) {
    // Asked at game time 10 with a delay of 2.5, the entry is due at 12.5 and goes in the first
    // ProcessDestroys at or after that time.
    m_delayed.push_back({m_engine.time().GameTime() + delay, Handle<GameObject>(object), {}});
    return;
  }
  if (object->m_destroyPending) return;
  object->m_destroyPending = true;
  m_destroyObjects.push_back(object);
}

void Scene::Destroy(Component* component, double delay) {
  if (!component || component->m_dead || &component->scene() != this) return;
  if (delay > 0) {
    m_delayed.push_back({m_engine.time().GameTime() + delay, {}, Handle<Component>(component)});
    return;
  }
  // The queue holds raw pointers and DestroyComponentNow frees the component, so a second entry
  // would dangle.
  if (component->m_destroyPending) return;
  component->m_destroyPending = true;
  m_destroyComponents.push_back(component);
}

void Scene::DontDestroyOnLoad(GameObject& object) {
  // Unload reads the flag on roots only, so a flagged child would still go with its parent.
  if (object.m_transform.Parent()) object.m_transform.SetParent(nullptr, true);
  object.m_survivesLoad = true;
}

void Scene::ProcessDestroys() {
  if (!m_delayed.empty()) {
    const double now = m_engine.time().GameTime();
    std::vector<DelayedDestroy> due;
    // Entries still waiting move to the front and due ones to the back, each group keeping its
    // request order.
    auto split = std::stable_partition(m_delayed.begin(), m_delayed.end(),
                                       [&](const DelayedDestroy& d) { return d.due > now; });
    due.assign(split, m_delayed.end());
    m_delayed.erase(split, m_delayed.end());
    for (const DelayedDestroy& d : due) {
      if (GameObject* o = d.object.Get()) Destroy(o);
      if (Component* c = d.component.Get()) Destroy(c);
    }
  }
  // OnDestroy may ask for more destruction; carry it out in this same pass.
  while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
    std::vector<Component*> comps;
    // Swapped out because an OnDestroy may add to the queue while this batch is walked; the outer
    // loop picks up what it adds.
    comps.swap(m_destroyComponents);
    for (Component* c : comps)
      if (!c->m_dead) DestroyComponentNow(*c);
    std::vector<GameObject*> objs;
    objs.swap(m_destroyObjects);
    for (GameObject* o : objs)
      if (!o->m_dead) DestroyObjectNow(*o);
  }
  // Dead objects are freed only now, with both queues empty, so the object pointers held above
  // stay valid throughout.
  Collect();
}

void Scene::DestroyComponentNow(Component& c) {
  // Stopped before it is marked dead, so OnDisable comes ahead of OnDestroy.
  c.SetRunning(false);
  c.m_dead = true;
  GameObject::TouchComposition();
  // A component that never had its Awake gets no OnDestroy either.
  if (c.m_awoken) c.OnDestroy();
  // After OnDestroy, so that routines started there end too.
  m_engine.routines().StopAll(c);
  UnregisterComponent(c);
  GameObject& o = c.gameObject();
  auto it = std::find_if(o.m_components.begin(), o.m_components.end(),
                         [&](const auto& p) { return p.get() == &c; });
  if (it != o.m_components.end()) o.m_components.erase(it);  // deletes it
}

void Scene::DestroyObjectNow(GameObject& object) {
  std::vector<GameObject*> tree{&object};
  for (std::size_t i = 0; i < tree.size(); ++i)
    for (Transform* c : tree[i]->m_transform.Children()) tree.push_back(&c->gameObject());
  // Going dead runs OnDisable and ends routines through the usual deactivation.
  object.m_dead = true;
  // Has to precede the loop below: RefreshActive passes over dead components, which would then
  // miss their OnDisable.
  object.RefreshActive();
  for (GameObject* o : tree) {
    o->m_dead = true;
    for (std::size_t i = 0; i < o->m_components.size(); ++i) {
      Component& c = *o->m_components[i];
      if (c.m_dead) continue;
      c.m_dead = true;
      GameObject::TouchComposition();  // before OnDestroy, which may look components up
      if (c.m_awoken) c.OnDestroy();
      m_engine.routines().StopAll(c);
    }
  }
  for (GameObject* o : tree)
    for (auto& c : o->m_components) UnregisterComponent(*c);
  // The parent may live on, and its child list must not keep a pointer to an object that Collect
  // frees.
  object.m_transform.SetParent(nullptr, false);
  m_needsCollect = true;
}

void Scene::Collect() {
  if (!m_needsCollect) return;
  m_needsCollect = false;
  std::erase_if(m_objects, [](const std::unique_ptr<GameObject>& o) { return o->m_dead; });
  // Live entries slide down in order, so hooks keep running in registration order. From A, null, B
  // the result is A, B, and B's index goes from 2 to 1.
  std::size_t w = 0;
  for (std::size_t r = 0; r < m_components.size(); ++r) {
    if (Component* c = m_components[r]) {
      c->m_sceneIndex = static_cast<std::uint32_t>(w);
      m_due[w] = m_due[r];
      m_components[w++] = c;
    }
  }
  m_components.resize(w);
  m_due.resize(w);
}

GameObject* Scene::FindByPath(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // "/Level/Door/Handle" gives the root name "Level" and the rest "Door/Handle". Without a slash
  // the whole path is the root name.
  std::size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (const auto& o : m_objects) {
    if (o->m_dead || o->m_transform.Parent() || o->m_name != rootName) continue;
    if (rest.empty()) return o.get();
    // Roots may share a name, so when this one lacks the rest of the path the search moves on to
    // the next. Inactive objects count here, unlike in Find.
    if (Transform* t = o->m_transform.Find(rest)) return &t->gameObject();
  }
  return nullptr;
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
  // A slash makes it a path from a root; a plain name matches at any depth, first in list order.
  if (nameOrPath.find('/') != std::string_view::npos) {
    GameObject* o = FindByPath(nameOrPath);
    return o && o->activeInHierarchy() ? o : nullptr;
  }
  for (const auto& o : m_objects)
    if (!o->m_dead && o->activeInHierarchy() && o->m_name == nameOrPath) return o.get();
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& o : m_objects)
    if (!o->m_dead && o->activeInHierarchy() && o->m_tag == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : m_objects)
    if (!o->m_dead && o->activeInHierarchy() && o->m_tag == tag) out.push_back(o.get());
  return out;
}

// Returns a separate list, so callers can create or destroy objects while they walk it.
std::vector<GameObject*> Scene::Roots() const {
  std::vector<GameObject*> out;
  for (const auto& o : m_objects)
    if (!o->m_dead && !o->m_transform.Parent()) out.push_back(o.get());
  return out;
}

std::vector<std::unique_ptr<GameObject>> Scene::Unload(bool everything) {
  // Destroy every root that does not survive, with the usual callbacks.
  m_delayed.clear();
  for (GameObject* root : Roots())
    if (everything || !root->m_survivesLoad) Destroy(root);
  ProcessDestroys();
  for (GameObject* root : Roots())
    if (everything || !root->m_survivesLoad) DestroyObjectNow(*root);  // made by an OnDestroy
  Collect();
  // What is left is survivors and their children.
  for (auto& o : m_objects)
    for (auto& c : o->m_components) UnregisterComponent(*c);
  // Survivors still waiting for their Start lose their place here; Adopt queues them again.
  m_pendingStart.clear();
  Collect();
  std::vector<std::unique_ptr<GameObject>> survivors;
  // Emptying m_objects passes ownership to the caller, so this scene's destructor no longer
  // deletes the survivors. Their m_scene still points here until Adopt changes it.
  survivors.swap(m_objects);
  return survivors;
}

void Scene::Adopt(std::vector<std::unique_ptr<GameObject>> survivors) {
  for (auto& o : survivors) {
    o->m_scene = this;
    for (auto& c : o->m_components) {
      // Gives a new index in this scene's arrays, as Unload reset the old one. Awake is not
      // repeated, and only a running component that has not started is queued.
      RegisterComponent(*c);
      if (c->m_running && !c->m_started) QueueStart(*c);
    }
    m_objects.push_back(std::move(o));
  }
}

}  // namespace rb
