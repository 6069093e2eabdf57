#pragma once

#include "bot/BotHands.h"
#include "bot/MoneyLedger.h"

namespace rb {

class Engine;

/// Shops and starts a level in the menu scene, one tap at a time: buys the best weapon it can
/// afford, equips the best owned one, spends what is left on boosters (NextShopStep), then opens
/// the level select window and starts `level`. First it watches the menu's video once, for its
/// reward. Every tap that may move the balance is told to `ledger`. Made when the menu loads;
/// Tick once a frame.
class MenuPilot {
 public:
  MenuPilot(Engine& engine, int level, MoneyLedger& ledger);
  void Tick();

 private:
  /// Opens `window` (a child of the menu's canvas) from wherever the menu is; true once open.
  bool Open(const char* window);

  Engine& m_engine;
  BotHands m_hands;
  MoneyLedger& m_ledger;
  int m_level;
  bool m_videoAsked = false;
  double m_nextTap = 0;
};

}  // namespace rb
