#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/Math.h"
#include "platform/core/Fields.h"

namespace rb {

class Scene;
class GameObject;
class Transform;
class Prefab;

/// Turns scene and template documents into objects. Two passes: objects, components and
/// values first, then references and bindings, so a field may name an object further down
/// the file. Nothing wakes until everything is wired.
class SceneBuilder {
 public:
  /// Objects one scene file (or one template instance) may build, templates' objects included.
  /// The largest shipped scene builds about 200.
  static constexpr int kMaxObjects = 10000;
  /// Deepest nesting of objects (children of children, through templates too); the shipped
  /// files nest 6 deep. Transforms walk their parents, so depth costs on every move.
  static constexpr int kMaxObjectDepth = 32;
  /// Components one object may carry; the shipped objects carry at most 8.
  static constexpr int kMaxComponents = 64;
  /// Entries of one list: a list field, a reference list, a button's bindings, a use's
  /// overrides. Each reference is looked up by path, so lists stay short.
  static constexpr std::size_t kMaxListItems = 1000;

  /// Builds a scene document's objects (dormant). False with `error` set: one line naming
  /// the file, the JSON position and the problem.
  static bool BuildScene(Scene& scene, const nlohmann::json& document, const std::string& file,
                         std::string& error);
  /// Builds a template into `scene` without waking it, to check it; false with `error` set.
  static bool CheckTemplate(Scene& scene, const Prefab& prefab, std::string& error);
  /// Builds and wakes a template instance; nullptr after one error line.
  static GameObject* Instantiate(Scene& scene, const Prefab& prefab, const Vec3& position,
                                 const Quat& rotation, Transform* parent);

 private:
  struct Where {
    const std::string* file;
    std::string pointer;
    GameObject* scope;  // references resolve below this object; nullptr: from the scene roots
  };
  struct PendingRef {
    Fields::RefSlot slot;
    nlohmann::json value;
    Where where;
  };
  struct PendingBinding {
    std::vector<Binding>* list;
    nlohmann::json value;
    Where where;
  };

  explicit SceneBuilder(Scene& scene) : m_scene(scene) {}
  template <class Build>
  static bool Guarded(const std::string& file, std::string& error, Build&& build);
  static bool BuildSceneUnguarded(Scene& scene, const nlohmann::json& document,
                                  const std::string& file, std::string& error);

  GameObject* BuildObject(const nlohmann::json& j, Transform* parent, const Where& where,
                          bool templateRoot, int depth);
  bool ApplyObjectValues(GameObject& o, const nlohmann::json& j, const Where& where);
  bool AddComponents(GameObject& o, const nlohmann::json& list, const Where& where);
  bool ApplyFields(Component& c, const nlohmann::json& j, const Where& where, bool isOverride);
  bool ApplyOverrides(GameObject& root, const nlohmann::json& list, const Where& where);
  bool ResolvePending();
  /// Asks each component built whether its data can work (Component::CheckData).
  bool CheckComponents();
  GameObject* ResolvePath(const std::string& path, const Where& where) const;
  bool Fail(const Where& where, const std::string& problem);

  friend class FieldReader;

  Scene& m_scene;
  std::vector<PendingRef> m_refs;
  std::vector<PendingBinding> m_bindings;
  struct Built {
    Component* component;
    Where where;
  };
  std::vector<Built> m_built;  // every component made, for CheckComponents
  std::string m_error;
  int m_objects = 0;  // built so far, against kMaxObjects
  int m_nesting = 0;  // parents of the object being built, against kMaxObjectDepth
  // Checking a template on its own: paths from the scene roots name objects of the scenes
  // that will hold it, so they are left for those scenes' own checks.
  bool m_templateCheck = false;
};

}  // namespace rb
