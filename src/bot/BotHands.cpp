/*
 * Carries out the bot's choices by writing axes and buttons to the engine's TouchControls and
 * clicking Button components, keeping no state but the engine reference.
 */
#include "bot/BotHands.h"

#include "platform/ads/AdNetworks.h"
#include "platform/ads/AdScreen.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/TouchControls.h"
#include "platform/ui/Button.h"

namespace rb {

bool BotHands::Click(GameObject* object) const {
  Button* button = object ? object->GetComponent<Button>() : nullptr;
  return button && button->Click();
}

bool BotHands::Click(std::string_view path) const {
  return Click(m_engine.scene().FindByPath(path));
}

// All three axes are written together, so no deflection from an earlier tick lingers in one of
// them.
void BotHands::Stick(float horizontal, float vertical, float look) const {
  TouchControls& input = m_engine.input();
  input.SetAxis("Horizontal1", horizontal);
  input.SetAxis("Vertical1", vertical);
  input.SetAxis("Horizontal", look);
}

void BotHands::Press(std::string_view button) const { m_engine.input().Press(button); }

void BotHands::Hold(std::string_view button, bool held) const {
  m_engine.input().SetHeld(button, held);
}

void BotHands::LetGo() const {
  Stick(0, 0, 0);
  // LevelPilot holds no button but this one; another held button would need its release here too.
  Hold("Run", false);
}

bool BotHands::HandleAdvert() const {
  AdNetworks* ads = m_engine.Find<AdNetworks>();
  if (!ads) return false;
  const AdOverlay* overlay = ads->screen().Overlay();
  if (!overlay) return false;
  // Once closePressed is set the press isn't repeated, yet true is still returned, so
  // LevelPilot::Tick stays idle until the overlay is gone.
  if (!overlay->rewarded && !overlay->closePressed) ads->screen().PressClose();
  return true;
}

}  // namespace rb
