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
#include "menu/MainMenuScript.h"
#include "platform/scene/ComponentRegistry.h"
#include "startup/LoadingScript.h"
#include "startup/Logo.h"
#include "startup/LogoLoad.h"
#include "startup/TranslateScript.h"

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
  registry.Register<MainMenuScript>("MainMenuScript");
  registry.Register<Logo>("Logo");
  registry.Register<LogoLoad>("LogoLoad");
  registry.Register<LoadingScript>("LoadingScript");
  registry.Register<TranslateScript>("TranslateScript");
}

}  // namespace rb
