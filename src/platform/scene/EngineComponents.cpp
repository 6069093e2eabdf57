#include "platform/scene/EngineComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace rb {

void RegisterEngineComponents(ComponentRegistry& registry) {
  registry.Register<RectTransform>("RectTransform");
  registry.Register<Canvas>("Canvas");
  registry.Register<Text>("Text");
  registry.Register<Image>("Image");
  registry.Register<Slider>("Slider");
  registry.Register<Toggle>("Toggle");
  registry.Register<Button>("Button");
  registry.Register<AudioSource>("AudioSource");
}

}  // namespace rb
