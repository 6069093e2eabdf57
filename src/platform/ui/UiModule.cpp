#include "platform/ui/UiModule.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace rb {

void InstallUiModule(Engine& engine) {
  ComponentRegistry& r = engine.components();
  r.Register<RectTransform>("RectTransform");
  r.Register<Canvas>("Canvas");
  r.Register<Text>("Text");
  r.Register<Image>("Image");
  r.Register<Slider>("Slider");
  r.Register<Toggle>("Toggle");
  r.Register<Button>("Button");
}

}  // namespace rb
