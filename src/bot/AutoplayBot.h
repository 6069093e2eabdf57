#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <random>
#include <string>

#include "bot/LevelPilot.h"
#include "bot/MenuPilot.h"
#include "bot/MoneyLedger.h"
#include "platform/core/EngineSystem.h"

namespace rb {

class Engine;

/// What the autoplay run is asked to do.
struct AutoplayOptions {
  /// Seeds the bot's own choices (the game's draws follow the engine's seed).
  std::uint64_t seed = 0;
  /// Stop the program when the run is over (headless); in the window the game stays open.
  bool quitWhenDone = true;
  BotPolicy policy = BotPolicy::Player;
};

/// The autoplay bot: plays the game as a person would, through virtual input and interface taps
/// only, from whatever scene the program starts in. From the splash it plays the road: in the
/// menu it shops and starts the highest open level, in a level it fights (LevelPilot), and it
/// retries a lost level. Started in a level scene, it plays that level once.
///
/// Lines it prints (stable; tests read them):
///   autoplay: level <name> won|lost in <s> s, money <+|-><n>, HP <hp>
///   autoplay: <won> of <levels> levels won in <s> s, money <total>
///   autoplay: ledger balances: start <n>, victories +<n>, double rewards +<n>, videos +<n>,
///             purchases -<n>, end <n>        (one line; MoneyLedger::Summary)
/// Seconds are game time, one decimal; money is the change of the saved balance over the
/// visit (the level's credit and a double reward), then the final balance; HP is rounded.
/// Every change of the saved balance is accounted for by what the bot did (MoneyLedger); one
/// it cannot explain prints "ledger does not balance" instead and fails the run.
///
/// Add it to the engine before the first frame (engine.AddSystem). It acts at BeginFrame,
/// so what it writes publishes in the same frame.
class AutoplayBot : public EngineSystem {
 public:
  /// Number of levels of the road.
  static constexpr int kRoadLevels = 5;
  /// Attempts at one level before the road is given up.
  static constexpr int kAttempts = 3;
  /// Game seconds in the menu (or the splash and loading screens) after which something is
  /// wrong and the run ends.
  static constexpr double kStallSeconds = 120;

  AutoplayBot(Engine& engine, AutoplayOptions options, std::ostream& out);
  ~AutoplayBot() override;

  void BeginFrame(Scene& scene) override;

  bool done() const { return m_done; }
  /// 0 when every level played was won (the whole road, or the one level) and the ledger
  /// balances, else 1.
  int ExitCode() const;

 private:
  enum class Mode { Unknown, Road, OneLevel };

  /// Tells the ledger what the level brought about, then lets it look at the balance.
  void Account(Scene& scene);
  void Enter(Scene& scene);
  void Leave();
  void Finish();
  bool SceneExists(const std::string& name) const;

  Engine& m_engine;
  AutoplayOptions m_options;
  std::ostream& m_out;
  std::mt19937 m_random;
  Mode m_mode = Mode::Unknown;
  int m_sceneLoads = -1;
  double m_sceneStart = 0;

  std::unique_ptr<LevelPilot> m_level;
  std::unique_ptr<MenuPilot> m_menu;
  std::string m_levelName;
  int m_levelNumber = 0;
  int m_moneyBefore = 0;

  int m_attempts = 0;
  int m_won = 0;
  int m_played = 0;
  bool m_lastWon = false;
  bool m_done = false;

  MoneyLedger m_ledger;
  bool m_victoryExpected = false;
  bool m_doubleRewardExpected = false;
  bool m_ledgerBalances = false;
};

}  // namespace rb
