#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace rb {

/// What moved the saved balance.
enum class MoneyCause { Victory, DoubleReward, Video, Purchase };

/// A change the bot has reason to expect: something it did (a tap on a shop or video button) or
/// something it brought about (a won level). Purchases are negative.
struct MoneyEntry {
  MoneyCause cause = MoneyCause::Purchase;
  int amount = 0;
  bool operator==(const MoneyEntry&) const = default;
};

/// Which of `expected` (indices, ascending) add up to `change`, or nullopt when none do. The
/// menu writes its working balance back at moments of its own, so one change can carry several
/// taps (boosters bought, then a weapon), and a tap that bought nothing (the no-money panel, a
/// video skipped) never shows: any subset may be the answer. The one with the most entries wins
/// (a write-back takes every deduction made before it), the earliest on a tie. Only the last 16
/// entries are searched.
std::optional<std::vector<std::size_t>> ExplainChange(int change,
                                                      const std::vector<MoneyEntry>& expected);

/// The bot's account of the saved "AllMoney": it sees the balance once a frame, is told what it
/// did, and explains every change it sees by those deeds, with the amounts the game's own rules
/// give. It only reads: nothing here writes game state.
class MoneyLedger {
 public:
  /// The balance when the bot first looks.
  void Start(int balance);
  /// The bot did something that may move the balance, now or at the game's next write-back.
  void Expect(MoneyCause cause, int amount);
  /// Changes the amount of what is still expected of `cause` (a double reward pays the level
  /// money as it is when the video ends, pickups after the tap included).
  void Reprice(MoneyCause cause, int amount);
  /// Forgets what is still expected: the scene that would have paid it is gone.
  void DropExpected();
  /// Compares `balance` with the last one seen; a change is explained by what is expected, or
  /// recorded as the first unexplained one. `where` names the scene for the report.
  void Observe(int balance, const std::string& where);

  /// True while every change seen was explained and the explained sums reach `finalBalance`.
  bool Balances(int finalBalance) const;
  /// The stable line: "autoplay: ledger balances: start S, victories +V, double rewards +D,
  /// videos +W, purchases -P, end E", or "autoplay: ledger does not balance: <what>; " followed
  /// by the same sums.
  std::string Summary(int finalBalance) const;

  bool started() const { return m_started; }

 private:
  bool m_started = false;
  int m_start = 0;
  int m_last = 0;
  std::array<long long, 4> m_totals{};
  std::vector<MoneyEntry> m_expected;
  std::string m_firstUnexplained;
};

}  // namespace rb
