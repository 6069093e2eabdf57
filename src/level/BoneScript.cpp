/*
 * Looks up the player, rigid body and owning TeacherAI once in Start; CheckData returns what
 * MissingLevelLinks reports for this component.
 */
#include "level/BoneScript.h"

#include "level/LevelLookup.h"
#include "level/TeacherAI.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

std::string BoneScript::CheckData() const { return MissingLevelLinks(*this, false, true); }

void BoneScript::Start() {
  player = FindLevelPlayer(scene());
  physicsBody = gameObject().GetComponent<Rigidbody>();
  owner = gameObject().GetComponentInParent<TeacherAI>(true);
}

}  // namespace rb
