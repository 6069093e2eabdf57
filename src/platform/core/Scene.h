#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/SceneSettingsSchema.h"
#include "platform/math/Math.h"

namespace rb {

class Engine;
class Prefab;

/// A loaded scene: owns its objects and runs their components' frame hooks. One scene is
/// current at a time; loading another replaces it, keeping only the objects marked to
/// survive.
class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return m_name; }
  Engine& engine() const { return m_engine; }

  /// A new, active object; live at once (its components wake as they are added).
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  /// An object whose lifecycle waits for BringToLife; for builders that wire a whole tree
  /// (and its references) before any Awake runs.
  GameObject& CreateDormant(std::string name, Transform* parent = nullptr);
  /// Starts the lifecycle of a dormant tree: Awake and OnEnable for its active components.
  void BringToLife(GameObject& root);
  /// Brings every dormant root to life and makes later objects live at once; the engine
  /// calls it when the scene becomes current.
  void BringAllToLife();
  bool IsLive() const { return m_live; }

  /// Scene-wide values from the scene file's "settings" (agent radius, lighting, ...), each
  /// declared by the module that reads it; `fallback` when the file leaves it out.
  double Setting(std::string_view name, double fallback) const;
  bool Flag(std::string_view name, bool fallback) const;
  Vec3 VectorSetting(std::string_view name, const Vec3& fallback) const;
  Color ColourSetting(std::string_view name, const Color& fallback) const;
  /// A list of names; empty when the file leaves it out.
  std::vector<std::string> NamesSetting(std::string_view name) const;
  void SetSetting(const std::string& name, SceneSettingValue value) { m_settings[name] = value; }

  /// Builds a copy of the template at a world position and rotation (under `parent` if
  /// given); its Awake and OnEnable run before this returns. nullptr on a broken template.
  GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);

  /// Removes the object with its children (or the component) at the end of the frame, or at
  /// the end of the first frame `delay` game seconds from now.
  void Destroy(GameObject* object, double delay = 0);
  void Destroy(Component* component, double delay = 0);
  /// Marks a root object (a child is first made a root) to survive scene loads.
  void DontDestroyOnLoad(GameObject& object);

  /// Active object by name, or by a '/' path from a root. nullptr when none.
  GameObject* Find(std::string_view nameOrPath) const;
  /// Object by '/' path from a root, active or not.
  GameObject* FindByPath(std::string_view path) const;
  /// First active object with the tag.
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& o : m_objects) {
      if (o->m_dead || (!includeInactive && !o->activeInHierarchy())) continue;
      if (T* c = o->GetComponent<T>()) return c;
    }
    return nullptr;
  }
  std::vector<GameObject*> Roots() const;
  /// Every object, in creation order (children included).
  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return m_objects; }
  std::size_t ComponentCount() const { return m_componentCount; }

  // The frame loop, in the order Engine::Step calls them.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  /// Carries out destroy requests that are due (and any they cause).
  void ProcessDestroys();
  /// Unloads: every object that does not survive (with `everything`, every object) gets
  /// OnDisable/OnDestroy and is deleted; the survivors are handed back for the next scene.
  std::vector<std::unique_ptr<GameObject>> Unload(bool everything = false);
  /// Takes over surviving objects from the previous scene, already live.
  void Adopt(std::vector<std::unique_ptr<GameObject>> survivors);

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneBuilder;

  struct DelayedDestroy {
    double due;
    Handle<GameObject> object;
    Handle<Component> component;
  };

  GameObject& NewObject(std::string name, Transform* parent, bool live);
  void RegisterComponent(Component& component);
  void UnregisterComponent(Component& component);
  void SyncDispatch(const Component& component) {
    m_due[component.m_sceneIndex] = component.DueHooks();
  }
  void QueueStart(Component& component);
  void DestroyObjectNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void Collect();
  template <class Fn>
  void ForEachRunning(std::uint8_t hook, Fn&& fn);

  Engine& m_engine;
  std::string m_name;
  std::vector<std::unique_ptr<GameObject>> m_objects;
  std::vector<Component*> m_components;  // update order; null entries wait for compaction
  // Per m_components entry, the hooks a pass calls (Component::DueHooks; 0 for a null entry):
  // the passes read this dense list and touch only the components they call.
  std::vector<std::uint8_t> m_due;
  std::size_t m_componentCount = 0;
  std::vector<Handle<Component>> m_pendingStart;
  std::vector<GameObject*> m_destroyObjects;
  std::vector<Component*> m_destroyComponents;
  std::vector<DelayedDestroy> m_delayed;
  std::map<std::string, SceneSettingValue, std::less<>> m_settings;
  bool m_needsCollect = false;
  bool m_live = false;
};

}  // namespace rb
