/*
 * Keeps an object's components in step with whether it is active in the hierarchy. SetActive, a
 * parent change and a destroy in Scene all reach RefreshActive, which recomputes the cached flag,
 * switches the components on or off and then descends into the children. A component added to an
 * object that is already live and active is woken on the spot.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/routine/Routines.h"

namespace rb {

GameObject::GameObject(Scene& scene, std::string name)
    : m_scene(&scene), m_name(std::move(name)) {
  Register(scene.engine().objects());
}

GameObject::~GameObject() {
  // Components go first, while the object (their owner) is still whole.
  if (!m_components.empty()) TouchComposition();
  m_components.clear();
}

Engine& GameObject::engine() const { return m_scene->engine(); }

std::string GameObject::Path() const {
  std::string path = m_name;
  for (const Transform* t = m_transform.Parent(); t; t = t->Parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

Component& GameObject::AdoptComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  TouchComposition();
  m_components.push_back(std::move(component));
  c.Attach(*this);
  m_scene->RegisterComponent(c);
  if (m_live && m_activeInHierarchy && !m_dead) {
    c.EnsureAwake();
    // Awake may have turned the object off, disabled the component or got it destroyed, so all
    // three are checked again.
    if (c.m_enabled && m_activeInHierarchy && !c.m_dead) c.SetRunning(true);
  }
  return c;
}

void GameObject::SetActive(bool active) {
  if (m_activeSelf == active) return;
  m_activeSelf = active;
  RefreshActive();
}

void GameObject::OnParentChanged() {
  TouchComposition();
  RefreshActive();
}

void GameObject::RefreshActive() {
  const Transform* parent = m_transform.Parent();
  bool now = m_activeSelf && !m_dead && (!parent || parent->gameObject().m_activeInHierarchy);
  // An unchanged flag ends the walk, since children depend on this object only through it.
  if (now == m_activeInHierarchy) return;
  m_activeInHierarchy = now;
  if (m_live) {
    // Index loops: a hook may add components to this object.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
      Component& c = *m_components[i];
      if (c.m_dead) continue;
      if (now) {
        if (!m_activeInHierarchy) break;  // an Awake turned the object off again
        c.EnsureAwake();
        if (c.m_enabled && m_activeInHierarchy) c.SetRunning(true);
      } else {
        c.SetRunning(false);
        if (!c.m_routines.empty()) engine().routines().StopAll(c);
      }
    }
  }
  // A copy, because hooks run further down may change the list of children.
  std::vector<Transform*> children = m_transform.Children();
  for (Transform* child : children) child->gameObject().RefreshActive();
}

}  // namespace rb
