#pragma once

#include <cstdint>
#include <vector>

namespace rb {

class Object;

/// Identity of a live engine object: a slot and the generation it had when the object took it.
/// A slot is reused after its object is gone, with a new generation, so a stale id never
/// resolves to the newcomer.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live object
  bool operator==(const ObjectId&) const = default;
};

/// Slot table that turns ids back into objects. One per engine; lives as long as the engine.
class ObjectRegistry {
 public:
  ObjectId Add(Object* object);
  void Remove(ObjectId id);
  /// The object, or nullptr once it is gone.
  Object* Get(ObjectId id) const {
    if (id.generation == 0 || id.index >= m_slots.size()) return nullptr;
    const Slot& s = m_slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
  };
  std::vector<Slot> m_slots;
  std::vector<std::uint32_t> m_free;
};

/// Common base of game objects and components: what a handle can point at.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId id() const { return m_id; }
  ObjectRegistry* registry() const { return m_registry; }

 protected:
  /// Called by the owner once the object has its engine; before that, handles to it are empty.
  void Register(ObjectRegistry& registry);

 private:
  ObjectRegistry* m_registry = nullptr;
  ObjectId m_id;
};

/// Non-owning reference that knows when its target has been destroyed (resolves to nullptr).
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* object) {  // NOLINT(google-explicit-constructor): handles stand in for pointers
    if (object && object->registry()) {
      m_registry = object->registry();
      m_id = object->id();
    }
  }
  T* Get() const { return m_registry ? static_cast<T*>(m_registry->Get(m_id)) : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return m_registry == o.m_registry && m_id == o.m_id; }

 private:
  ObjectRegistry* m_registry = nullptr;
  ObjectId m_id;
};

}  // namespace rb
