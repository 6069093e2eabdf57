/*
 * Fills a ComponentRegistry with the engine's UI, audio, physics, animation, camera, input and
 * navigation components, pairing each C++ type with the string that data files use for it.
 */
#include "platform/scene/EngineComponents.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/input/OnScreenControl.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace rb {

// SceneBuilder looks these strings up for a component's "type" and for a binding's "component".
// Changing one makes a file that still uses the old string fail to load with an "unknown
// component" error, so the strings are part of the file format.
void RegisterEngineComponents(ComponentRegistry& registry) {
  registry.Register<RectTransform>("RectTransform");
  registry.Register<Canvas>("Canvas");
  registry.Register<Text>("Text");
  registry.Register<Image>("Image");
  registry.Register<Slider>("Slider");
  registry.Register<Toggle>("Toggle");
  registry.Register<Button>("Button");
  registry.Register<AudioSource>("AudioSource");
  registry.Register<Rigidbody>("Rigidbody");
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<SphereCollider>("SphereCollider");
  registry.Register<CapsuleCollider>("CapsuleCollider");
  registry.Register<Animator>("Animator");
  registry.Register<Camera>("Camera");
  registry.Register<OnScreenControl>("OnScreenControl");
  registry.Register<NavMeshAgent>("NavMeshAgent");
}

}  // namespace rb
