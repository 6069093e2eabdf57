#include "platform/navigation/NavMeshModifier.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace rb {

bool NavMeshModifier::Excludes(const GameObject& object) {
  // Every ancestor counts, not only the nearest modifier: a child's own modifier without the
  // flag cannot put back what a parent's took out.
  for (const Transform* t = &object.transform(); t; t = t->Parent())
    for (const NavMeshModifier* m : t->gameObject().GetComponents<NavMeshModifier>())
      if (m->ignoreFromBuild && m->enabled()) return true;
  return false;
}

void NavMeshModifier::Describe(Fields& fields) { fields.Value("ignoreFromBuild", ignoreFromBuild); }

}  // namespace rb
