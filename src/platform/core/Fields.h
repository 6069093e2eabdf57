#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

namespace rb {

/// One handler call bound to a widget event in a scene file: a component on an object and
/// the name of one of its handlers. Resolved when the scene is built.
struct Binding {
  std::string target;     // object path as written in the file
  std::string component;  // component type name
  std::string handler;    // handler name
  Handle<Component> receiver;
  std::function<void(Component&)> invoke;

  /// Calls the handler if its component still exists.
  void Fire() const {
    if (Component* c = receiver.Get(); c && invoke) invoke(*c);
  }
};

/// Visitor over a component's inspector fields and handlers. A component lists them once in
/// Describe; scene loading, handler lookup and tools each implement the visitor.
class Fields {
 public:
  using ValuePtr = std::variant<int*, float*, bool*, std::string*, Vec2*, Vec3*, Color*, Quat*,
                                std::vector<int>*, std::vector<float>*, std::vector<std::string>*,
                                std::vector<Vec3>*>;

  /// A reference field: what it accepts and how to store a found target.
  struct RefSlot {
    /// Null: an object, a component on it or its transform, by path. Else the asset kind (a
    /// type derived from Asset) whose registered resolver finds the target by asset name.
    const std::type_info* asset = nullptr;
    bool list = false;
    /// Stores (or appends) the target: a GameObject* for object references, an Asset* for
    /// assets; false when the target lacks the wanted component.
    std::function<bool(void*)> assign;
    std::function<void()> clear;
  };

  explicit Fields(Component& owner) : m_owner(owner) {}
  virtual ~Fields() = default;
  Component& owner() const { return m_owner; }

  template <class T>
  void Value(std::string_view name, T& value) {
    OnValue(name, ValuePtr(&value));
  }

  /// A reference to another object, a component on it (by its object's path), a transform,
  /// or an asset (by asset name, for types derived from Asset).
  template <class T>
  void Ref(std::string_view name, T*& target) {
    RefSlot slot = SlotFor<T>();
    slot.assign = [&target](void* p) {
      target = Cast<T>(p);
      return target != nullptr;
    };
    slot.clear = [&target] { target = nullptr; };
    OnRef(name, slot);
  }
  template <class T>
  void RefList(std::string_view name, std::vector<T*>& targets) {
    RefSlot slot = SlotFor<T>();
    slot.list = true;
    slot.assign = [&targets](void* p) {
      T* t = Cast<T>(p);
      if (!t) return false;
      targets.push_back(t);
      return true;
    };
    slot.clear = [&targets] { targets.clear(); };
    OnRef(name, slot);
  }

  /// A list of handler calls fired by a widget (a button's clicks).
  void Bindings(std::string_view name, std::vector<Binding>& list) { OnBindings(name, list); }

  /// A public operation without arguments that scene bindings may name.
  template <class C>
  void Handler(std::string_view name, void (C::*method)()) {
    OnHandler(name, [method](Component& c) { (static_cast<C&>(c).*method)(); });
  }

 protected:
  virtual void OnValue(std::string_view name, ValuePtr value) {}
  virtual void OnRef(std::string_view name, const RefSlot& slot) {}
  virtual void OnBindings(std::string_view name, std::vector<Binding>& list) {}
  virtual void OnHandler(std::string_view name, std::function<void(Component&)> invoke) {}

 private:
  template <class T>
  static constexpr bool kIsAsset = std::is_base_of_v<Asset, std::remove_const_t<T>>;

  template <class T>
  static RefSlot SlotFor() {
    RefSlot slot;
    if constexpr (kIsAsset<T>) slot.asset = &typeid(std::remove_const_t<T>);
    return slot;
  }
  template <class T>
  static T* Cast(void* p) {
    if constexpr (kIsAsset<T>) {
      return static_cast<T*>(static_cast<Asset*>(p));
    } else {
      auto* o = static_cast<GameObject*>(p);
      if constexpr (std::is_same_v<T, GameObject>)
        return o;
      else if constexpr (std::is_same_v<T, Transform>)
        return &o->transform();
      else
        return o->template GetComponent<T>();
    }
  }

  Component& m_owner;
};

/// Finds a handler by name on a component (through its Describe).
std::function<void(Component&)> FindHandler(Component& component, std::string_view name);

}  // namespace rb
