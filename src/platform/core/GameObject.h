#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace rb {

class Scene;
class Engine;

/// A scene object: a name, a tag, an active flag, a transform and components. Owned by its
/// scene; create objects through Scene, never directly.
class GameObject : public Object {
 public:
  static constexpr std::string_view kUntagged = "Untagged";

  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  const std::string& tag() const { return m_tag; }
  void SetTag(std::string tag) { m_tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return m_tag == tag; }

  /// The object's own flag.
  bool activeSelf() const { return m_activeSelf; }
  /// Active itself and every ancestor: only then do its components run.
  bool activeInHierarchy() const { return m_activeInHierarchy; }
  /// Runs Awake/OnEnable or OnDisable on the affected components before it returns, and ends
  /// the routines of components whose object becomes inactive.
  void SetActive(bool active);

  Transform& transform() { return m_transform; }
  const Transform& transform() const { return m_transform; }
  Scene& scene() const { return *m_scene; }
  Engine& engine() const;
  /// Full path of names from the root, separated by '/'.
  std::string Path() const;

  /// Adds a component; on a live active object its Awake and OnEnable run before this returns.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    AdoptComponent(std::move(owned));
    return ref;
  }
  Component& AdoptComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : m_components)
      if (!c->m_dead)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components)
      if (!c->m_dead)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// On this object or the nearest ancestor that has one.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = &m_transform; t; t = t->Parent()) {
      const GameObject& o = t->gameObject();
      if (!includeInactive && !o.activeInHierarchy() && t != &m_transform) continue;
      if (T* c = o.GetComponent<T>()) return c;
    }
    return nullptr;
  }
  /// On this object or a descendant, depth first; inactive descendants only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (T* c = GetComponent<T>()) return c;
    for (const Transform* child : m_transform.Children()) {
      const GameObject& o = child->gameObject();
      if (!includeInactive && !o.activeInHierarchy()) continue;
      if (T* c = o.GetComponentInChildren<T>(includeInactive)) return c;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
  /// Rises whenever any object gains a component, loses one to destruction or changes parent;
  /// while it holds still, what GetComponent and GetComponentInParent found stays the answer,
  /// so a per-frame reader can cache it. Main thread only, as scenes are.
  static std::uint64_t CompositionStamp() { return s_compositionStamp; }

  /// True from a destroy request until the object is gone at the end of the frame.
  bool IsDestroyPending() const { return m_destroyPending; }
  /// Keeps this root object (and its children) alive when another scene loads.
  bool SurvivesSceneLoad() const { return m_survivesLoad; }
  /// False while its scene or template is still being built: no hooks run yet.
  bool IsLive() const { return m_live; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    for (T* c : GetComponents<T>()) out.push_back(c);
    for (const Transform* child : m_transform.Children()) {
      const GameObject& o = child->gameObject();
      if (!includeInactive && !o.activeInHierarchy()) continue;
      o.CollectInChildren(out, includeInactive);
    }
  }
  void OnParentChanged();
  void RefreshActive();
  static void TouchComposition() { ++s_compositionStamp; }

  // Process-wide rather than per scene: objects move between scenes on a load, and a stamp
  // from one scene must never match another's.
  static inline std::uint64_t s_compositionStamp = 1;

  Scene* m_scene;
  std::string m_name;
  std::string m_tag{kUntagged};
  Transform m_transform{*this};
  std::vector<std::unique_ptr<Component>> m_components;
  bool m_activeSelf = true;
  bool m_activeInHierarchy = false;
  bool m_live = false;  // lifecycle callbacks run (false while a scene or prefab is being built)
  bool m_destroyPending = false;
  bool m_dead = false;
  bool m_survivesLoad = false;
};

}  // namespace rb
