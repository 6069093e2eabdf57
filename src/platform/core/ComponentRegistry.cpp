/*
 * Finds component types by registered name or exact type, and a component's handlers by name.
 */
#include "platform/core/ComponentRegistry.h"

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace rb {

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const {
  for (const Entry& e : m_entries)
    if (e.name == name) return &e;
  return nullptr;
}

std::string_view ComponentRegistry::NameOf(const Component& component) const {
  // typeid gives the object's dynamic type, so an unregistered subclass does not match its
  // registered base.
  std::type_index t(typeid(component));
  for (const Entry& e : m_entries)
    if (e.type == t) return e.name;
  return {};
}

namespace {
class HandlerFinder : public Fields {
 public:
  HandlerFinder(Component& owner, std::string_view name) : Fields(owner), m_name(name) {}
  std::function<void(Component&)> found;

 protected:
  void OnHandler(std::string_view name, std::function<void(Component&)> invoke) override {
    // The first handler with the name wins; later duplicates are ignored.
    if (name == m_name && !found) found = std::move(invoke);
  }

 private:
  std::string_view m_name;
};
}  // namespace

// Collects the handler by running Describe on a HandlerFinder. The result is an empty function
// when no name matches, so test it before calling.
std::function<void(Component&)> FindHandler(Component& component, std::string_view name) {
  HandlerFinder finder(component, name);
  component.Describe(finder);
  return finder.found;
}

}  // namespace rb
