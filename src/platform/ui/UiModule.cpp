/*
 * Makes the interface types available to an engine: component classes by name, sprites as an asset
 * kind, and two services that the engine takes ownership of. The sprite library is installed
 * before the asset kind, whose loader looks names up in it.
 */
#include "platform/ui/UiModule.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/scene/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiLayout.h"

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
  SpriteLibrary& sprites =
      engine.Install(std::make_unique<SpriteLibrary>(engine.options().assetsDir / "sprites"));
  // Fields hold non-const pointers (Fields::Ref's shape); nothing writes through them.
  engine.assets().RegisterKind<Sprite>([&sprites](std::string_view name, std::string& error) {
    return const_cast<Sprite*>(sprites.Find(name, error));
  });
  engine.Install(std::make_unique<UiLayout>());
}

}  // namespace rb
