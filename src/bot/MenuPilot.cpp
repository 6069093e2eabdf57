/*
 * Drives the menu scene by spaced taps. Each Tick that gets past an advert and the tap gap reads
 * the menu and the saved settings afresh, asks NextShopStep what to do and carries out one piece
 * of it. Progress through the windows is not remembered: when a step needs another window, Open
 * taps towards it and the step is worked out again on a later Tick, until the window shows. The
 * ledger hears of a money tap only when Click returns true.
 */
#include "bot/MenuPilot.h"

#include <array>
#include <string>

#include "bot/BotDecisions.h"
#include "menu/MainMenuScript.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/store/SettingsStore.h"
#include "state/SavedKeys.h"

namespace rb {

namespace {

// Taps are spaced like a person's, so the window shows each step; the first waits for the
// menu's start sequence and its banner.
constexpr double kTapGap = 0.35;
constexpr double kFirstTap = 0.6;

// Canvas child names, indexed by the same step.index as kWeaponPrices: a different order would tap
// one weapon and book another's price.
constexpr std::array<const char*, 5> kWeaponNames{"Bat", "Axe", "Machete", "Hammer", "Katana"};
constexpr std::array<const char*, 6> kBoosterNames{"HPBooster25",      "HPBooster50",
                                                   "HPBooster100",     "StaminaBooster25",
                                                   "StaminaBooster50", "StaminaBooster100"};

bool Active(const GameObject* o) { return o && o->activeInHierarchy(); }

}  // namespace

MenuPilot::MenuPilot(Engine& engine, int level, MoneyLedger& ledger)
    : m_engine(engine), m_hands(engine), m_ledger(ledger), m_level(level) {
  m_nextTap = engine.time().GameTime() + kFirstTap;
}

bool MenuPilot::Open(const char* window) {
  Scene& scene = m_engine.scene();
  const std::string path = std::string("Canvas/") + window;
  // Only a window already showing counts as open; a tap made further down is judged on a later
  // call.
  if (Active(scene.FindByPath(path))) return true;
  MainMenuScript* menu = scene.FindObjectOfType<MainMenuScript>();
  if (!menu) return false;
  if (!Active(menu->mainWindow)) {
    // Back to the main window from whichever window is open.
    for (GameObject* open :
         {menu->levelSelectWindow, menu->weaponShopWindow, menu->boosterShopWindow})
      if (Active(open)) {
        Transform* back = open->transform().Find("BackButton");
        m_hands.Click(back ? &back->gameObject() : nullptr);
      }
    if (Active(menu->settingsWindow)) m_hands.Click("Canvas/SettingsWindow/CloseButton");
    return false;
  }
  // Any name but the two shops falls through to PlayButton, so a new window needs its own case
  // here.
  const std::string opener = std::string(window) == "WeaponShopWindow"    ? "WeaponShopButton"
                             : std::string(window) == "BoosterShopWindow" ? "BoosterShopButton"
                                                                          : "PlayButton";
  m_hands.Click("Canvas/MainWindow/" + opener);
  return false;
}

void MenuPilot::Tick() {
  if (m_hands.HandleAdvert()) return;
  const double now = m_engine.time().GameTime();
  if (now < m_nextTap) return;
  // The gap is charged before anything is tapped, so a Tick that finds no menu also waits 0.35
  // seconds.
  m_nextTap = now + kTapGap;
  Scene& scene = m_engine.scene();
  MainMenuScript* menu = scene.FindObjectOfType<MainMenuScript>();
  if (!menu) return;
  if (Active(menu->noMoneyPanel)) {
    m_hands.Click("Canvas/NoMoneyPanel/OkButton");
    return;
  }
  if (!m_videoAsked && Active(menu->mainWindow)) {
    // A video may not be loaded yet (then the tap shows nothing and pays nothing): one try a visit.
    m_videoAsked = true;
    if (m_hands.Click("Canvas/MainWindow/VideoButton"))
      m_ledger.Expect(MoneyCause::Video, MainMenuScript::kVideoReward);
    return;
  }
  const SettingsStore& keys = m_engine.settings();
  ShopState state;
  // Money is the menu's working balance, while ownership comes from the saved keys; the saved
  // balance can lag behind purchases already made.
  state.money = menu->money;
  // Starts at 1, so slot 0 keeps ShopState's default.
  for (std::size_t w = 1; w < state.owned.size(); ++w)
    state.owned[w] = keys.GetInt(kWeaponPurchaseKeys[w]) != 0;
  state.equipped = keys.GetInt(keys::kWeaponType);
  state.maxHP = keys.GetFloat(keys::kMaxPlayerHP);
  state.maxStamina = keys.GetFloat(keys::kMaxPlayerStamina);
  const ShopStep step = NextShopStep(state);
  const auto i = static_cast<std::size_t>(step.index);
  switch (step.kind) {
    case ShopStep::Kind::BuyWeapon:
      // The order of the && matters: no buy tap before the window is open, and no ledger entry
      // unless the tap landed.
      if (Open("WeaponShopWindow") && m_hands.Click(std::string("Canvas/WeaponShopWindow/") +
                                                    kWeaponNames[i] + "/NotOwnedMark/BuyButton"))
        m_ledger.Expect(MoneyCause::Purchase, -kWeaponPrices[i]);
      return;
    case ShopStep::Kind::EquipWeapon:
      if (Open("WeaponShopWindow"))
        m_hands.Click(std::string("Canvas/WeaponShopWindow/") + kWeaponNames[i] + "/EquipButton");
      return;
    case ShopStep::Kind::BuyBooster:
      if (Open("BoosterShopWindow") &&
          m_hands.Click(std::string("Canvas/BoosterShopWindow/") + kBoosterNames[i] + "/BuyButton"))
        m_ledger.Expect(MoneyCause::Purchase, -kBoosterPrices[i]);
      return;
    case ShopStep::Kind::Done: break;
  }
  // Reached only on Done; level 3, for example, taps Level3Button.
  if (Open("LevelSelectWindow"))
    m_hands.Click("Canvas/LevelSelectWindow/Level" + std::to_string(m_level) + "Button");
}

}  // namespace rb
