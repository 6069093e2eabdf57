#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace rb {

class Component;

/// The component types scene files may name. Each engine module registers its own when it is
/// installed (see platform/engine/StandardEngine.cpp), and the app registers the game's through
/// each game folder's Register...Components; nothing registers itself behind the linker's back.
class ComponentRegistry {
 public:
  struct Entry {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component&)> matches;  // is-a, for finding one on an object
  };

  template <class T>
  void Register(std::string name) {
    m_entries.push_back({std::move(name), std::type_index(typeid(T)),
                         [] { return std::unique_ptr<Component>(new T()); },
                         [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }});
  }

  const Entry* Find(std::string_view name) const;
  /// The registered name of a component's exact type, or "" when unregistered.
  std::string_view NameOf(const Component& component) const;
  const std::vector<Entry>& Entries() const { return m_entries; }

 private:
  std::vector<Entry> m_entries;
};

}  // namespace rb
