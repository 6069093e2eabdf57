/*
 * Pairs each scene-file name with the component type it stands for, in one function that fills the
 * registry it is given. PlayerVolume has no entry, since it is abstract; its two subclasses are
 * registered instead.
 */
#include "level/LevelComponents.h"

#include "level/AttackTrig.h"
#include "level/BoneScript.h"
#include "level/ChestScript.h"
#include "level/FreeLookCam.h"
#include "level/HealPlaceScript.h"
#include "level/PlayerAttackTrig.h"
#include "level/SantaGirlScript.h"
#include "level/ScoresControl.h"
#include "level/SmoothFollow.h"
#include "level/TeacherAI.h"
#include "level/ThirdPersonCharacter.h"
#include "level/ThirdPersonUserControl.h"
#include "platform/core/ComponentRegistry.h"

namespace rb {

// The strings are data keys, independent of the C++ names: changing one means changing the scene
// files that use it, while renaming a class alone does not.
void RegisterLevelComponents(ComponentRegistry& registry) {
  registry.Register<ScoresControl>("ScoresControl");
  registry.Register<ThirdPersonCharacter>("ThirdPersonCharacter");
  registry.Register<ThirdPersonUserControl>("ThirdPersonUserControl");
  registry.Register<FreeLookCam>("FreeLookCam");
  registry.Register<SmoothFollow>("SmoothFollow");
  registry.Register<TeacherAI>("TeacherAI");
  registry.Register<AttackTrig>("AttackTrig");
  registry.Register<PlayerAttackTrig>("PlayerAttackTrig");
  registry.Register<BoneScript>("BoneScript");
  registry.Register<SantaGirlScript>("SantaGirlScript");
  registry.Register<ChestScript>("ChestScript");
  registry.Register<HealPlaceScript>("HealPlaceScript");
}

}  // namespace rb
