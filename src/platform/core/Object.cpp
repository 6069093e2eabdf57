/*
 * Hands out object ids that stop resolving once the object is gone: Register takes a slot and the
 * destructor gives it back.
 */
#include "platform/core/Object.h"

namespace rb {

ObjectId ObjectRegistry::Add(Object* object) {
  std::uint32_t index;
  if (!m_free.empty()) {
    index = m_free.back();
    m_free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(m_slots.size());
    m_slots.push_back({});
  }
  Slot& s = m_slots[index];
  s.object = object;
  // A new slot starts its first object at generation 1, removal makes it 2 and the next object
  // gets 3.
  if (++s.generation == 0) s.generation = 1;
  return {index, s.generation};
}

void ObjectRegistry::Remove(ObjectId id) {
  if (id.generation == 0 || id.index >= m_slots.size()) return;
  Slot& s = m_slots[id.index];
  if (s.generation != id.generation) return;
  s.object = nullptr;
  if (++s.generation == 0) s.generation = 1;
  m_free.push_back(id.index);
}

Object::~Object() {
  if (m_registry) m_registry->Remove(m_id);
}

void Object::Register(ObjectRegistry& registry) {
  if (m_registry) return;
  m_registry = &registry;
  m_id = registry.Add(this);
}

}  // namespace rb
