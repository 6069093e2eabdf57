#include "ads/ADSControl.h"
#include "app/App.h"
#include "app/SampleDirector.h"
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
#include "platform/scene/ComponentRegistry.h"

namespace rb {

void RegisterGameComponents(ComponentRegistry& registry) {
  registry.Register<ADSControl>("ADSControl");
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
  registry.Register<SampleDirector>("SampleDirector");
}

}  // namespace rb
