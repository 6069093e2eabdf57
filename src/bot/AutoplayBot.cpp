/*
 * Drives a run through the game by handing each scene to a pilot. Each frame, BeginFrame settles
 * the money first, then compares the engine's scene-load count with its own: a change closes the
 * old visit in Leave and opens the new one in Enter. Whichever pilot is left then ticks. Enter
 * creates at most one pilot, and Leave or Finish destroys it. Finish sets m_done, which stops
 * later frames, and stores the ledger's verdict for ExitCode.
 */
#include "bot/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "level/LevelLookup.h"
#include "level/ScoresControl.h"
#include "level/ThirdPersonCharacter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/scene/Assets.h"
#include "platform/store/SettingsStore.h"
#include "state/GameNames.h"
#include "state/SavedKeys.h"

namespace rb {

namespace {

std::string OneDecimal(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", s);
  return buf;
}

// The bot's stream of choices must not repeat the game's own draws for the same seed.
constexpr std::uint64_t kSeedSalt = 0x9E3779B97F4A7C15ull;

}  // namespace

// The remainder fits 32 bits and depends on both halves of the 64-bit seed; the cast alone would
// drop the upper half.
AutoplayBot::AutoplayBot(Engine& engine, AutoplayOptions options, std::ostream& out)
    : m_engine(engine),
      m_options(options),
      m_out(out),
      m_random(static_cast<std::mt19937::result_type>((options.seed ^ kSeedSalt) % 4294967291u)) {}

AutoplayBot::~AutoplayBot() = default;

bool AutoplayBot::SceneExists(const std::string& name) const {
  for (const std::string& each : m_engine.assets().SceneFileNames())
    if (each == name) return true;
  return false;
}

// Gives 1 until Finish has run. Losses do not count against the run: a level lost once and won on
// the retry still adds its one win.
int AutoplayBot::ExitCode() const {
  const int levels = m_mode == Mode::OneLevel ? 1 : kRoadLevels;
  return m_done && m_won >= levels && m_ledgerBalances ? 0 : 1;
}

void AutoplayBot::BeginFrame(Scene& scene) {
  if (m_done) return;
  // Before the scene change is handled: a level button's write-back lands in the last frame
  // of the menu, and what was expected there is dropped with the scene.
  Account(scene);
  // Counting loads instead of comparing names also catches a reload of the same scene.
  if (m_engine.SceneLoads() != m_sceneLoads) {
    m_sceneLoads = m_engine.SceneLoads();
    m_ledger.DropExpected();
    Leave();
    // Leave ends a one-level run; entering now would create a pilot after Finish.
    if (m_done) return;
    Enter(scene);
  }
  // Returning here keeps the stall limit away from levels, however long a fight takes.
  if (m_level) {
    m_level->Tick();
    return;
  }
  if (m_menu) m_menu->Tick();
  if (m_engine.time().GameTime() - m_sceneStart > kStallSeconds) {
    m_out << "autoplay: stuck in scene " << scene.name() << ", stopping\n";
    Finish();
  }
}

void AutoplayBot::Account(Scene& scene) {
  ScoresControl* hub = m_level ? FindLevelHub(scene) : nullptr;
  ThirdPersonCharacter* player = m_level ? FindLevelPlayer(scene) : nullptr;
  if (hub && player) {
    // The controller credits the level money when it shows the victory window, and the double
    // reward pays the level money again when its video ends: both read it as it is then.
    const int levelMoney = player->m_LevelMoney;
    const GameObject* victory = hub->victoryWindow;
    // The window stays open for many frames; the flag, cleared in Enter, books the credit once per
    // level.
    if (!m_victoryExpected && victory && victory->activeInHierarchy()) {
      m_ledger.Expect(MoneyCause::Victory, levelMoney);
      m_victoryExpected = true;
    }
    if (!m_doubleRewardExpected && m_level->doubleRewardAsked()) {
      m_ledger.Expect(MoneyCause::DoubleReward, levelMoney);
      m_doubleRewardExpected = true;
    }
    m_ledger.Reprice(MoneyCause::DoubleReward, levelMoney);
  }
  m_ledger.Observe(m_engine.settings().GetInt(keys::kAllMoney), scene.name());
}

void AutoplayBot::Enter(Scene& scene) {
  m_sceneStart = m_engine.time().GameTime();
  const bool isLevel = FindLevelHub(scene) && FindLevelPlayer(scene);
  if (m_mode == Mode::Unknown) m_mode = isLevel ? Mode::OneLevel : Mode::Road;
  if (isLevel) {
    m_level = std::make_unique<LevelPilot>(m_engine, m_options.policy, m_random);
    m_victoryExpected = m_doubleRewardExpected = false;
    m_levelName = scene.name();
    m_moneyBefore = m_engine.settings().GetInt(keys::kAllMoney);
    return;
  }
  if (scene.name() != scenes::kMenu) return;  // splash, loading: nothing to press
  const int completed = m_engine.settings().GetInt(keys::kCompletedLevels);
  // With 0 levels completed this gives 1; with all 5 completed, 6 is clamped to 5.
  const int next = std::clamp(completed + 1, 1, kRoadLevels);
  // After the last level is won, the clamp still yields 5, so without this test the bot would
  // start it again.
  if (m_lastWon && m_levelNumber == kRoadLevels) return Finish();
  if (next != m_levelNumber) m_attempts = 0;
  // Attempts are counted when the menu pilot is created, so the fourth menu visit for the same
  // level ends the road.
  if (m_attempts >= kAttempts) return Finish();
  if (!SceneExists(scenes::LevelScene(next))) {
    m_out << "autoplay: level " << next << " is not in the game, stopping\n";
    return Finish();
  }
  m_levelNumber = next;
  m_attempts++;
  m_menu = std::make_unique<MenuPilot>(m_engine, next, m_ledger);
}

void AutoplayBot::Leave() {
  m_menu.reset();
  if (!m_level) return;
  // Copied before the pilot that holds it is destroyed.
  const LevelPilot::Result r = m_level->result();
  m_level.reset();
  const int money = m_engine.settings().GetInt(keys::kAllMoney) - m_moneyBefore;
  // The fallback needs the old scene's start time, so Leave must run before Enter overwrites it.
  const double seconds = r.known ? r.seconds : m_engine.time().GameTime() - m_sceneStart;
  m_out << "autoplay: level " << m_levelName << (r.won ? " won" : " lost") << " in "
        << OneDecimal(seconds) << " s, money " << (money < 0 ? "-" : "+") << std::abs(money)
        << ", HP " << static_cast<int>(std::lround(std::max(0.0f, r.hp))) << "\n";
  m_out.flush();
  m_played++;
  m_lastWon = r.won;
  if (r.won) m_won++;
  // Comes after the win is counted, because Finish prints m_won.
  if (m_mode == Mode::OneLevel) Finish();
}

void AutoplayBot::Finish() {
  if (m_done) return;
  m_done = true;
  m_level.reset();
  m_menu.reset();
  const int levels = m_mode == Mode::OneLevel ? 1 : kRoadLevels;
  m_out << "autoplay: " << m_won << " of " << levels << " levels won in "
        << OneDecimal(m_engine.time().GameTime()) << " s, money "
        << m_engine.settings().GetInt(keys::kAllMoney) << "\n";
  const int balance = m_engine.settings().GetInt(keys::kAllMoney);
  // Shows the ledger any change since the last Account before the balance is judged.
  m_ledger.Observe(balance, m_engine.scene().name());
  m_ledgerBalances = m_ledger.Balances(balance);
  m_out << m_ledger.Summary(balance) << "\n";
  m_out.flush();
  if (m_options.quitWhenDone) m_engine.Quit();
}

}  // namespace rb
