/*
 * These tests pin how money changes are matched to what the bot did. ExplainChange gets a balance
 * change and the expected entries in order, and returns the indices of the entries that account
 * for it, or nothing. MoneyLedger applies that over a run: Expect queues an entry, Observe reports
 * the balance seen in a scene, and Balances and Summary judge the result against the final
 * balance. The order of Expect and Observe matters, because an entry has to be queued before the
 * change it explains.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/BotDecisions.h"
#include "bot/MoneyLedger.h"
#include "menu/MainMenuScript.h"

namespace rb {
namespace {

using Indices = std::vector<std::size_t>;

// Takes a positive price and stores it as a negative amount, so Bought(1000) explains a change of
// -1000.
constexpr MoneyEntry Bought(int price) { return {MoneyCause::Purchase, -price}; }
constexpr MoneyEntry kVideo{MoneyCause::Video, MainMenuScript::kVideoReward};

struct ExplainCase {
  const char* name;
  int change;
  std::vector<MoneyEntry> expected;
  // Indices into expected that make up the change; nullopt means no explanation exists, which
  // differs from an empty list.
  std::optional<Indices> used;
};

TEST(MoneyLedgerTest, ExplainsAChangeByWhatTheBotDid) {
  // Prices come from the game's own tables, so the first rows hold whatever the prices are, as
  // long as no other combination gives the same sum.
  const int axe = kWeaponPrices[1], hp25 = kBoosterPrices[0], st50 = kBoosterPrices[4];
  const ExplainCase cases[] = {
      {"a weapon bought", -axe, {Bought(axe)}, Indices{0}},
      {"boosters reach the store with the next write-back",
       -(hp25 + st50),
       {Bought(hp25), Bought(st50)},
       Indices{0, 1}},
      {"a booster refused by the no-money panel never shows",
       -hp25,
       {Bought(kBoosterPrices[2]), Bought(hp25)},
       Indices{1}},
      {"a video grant carries the booster deduction not yet written",
       MainMenuScript::kVideoReward - hp25,
       {Bought(hp25), kVideo},
       Indices{0, 1}},
      {"a skipped video pays nothing", -axe, {kVideo, Bought(axe)}, Indices{1}},
      {"victory credit and then the double reward",
       320,
       {{MoneyCause::Victory, 320}, {MoneyCause::DoubleReward, 320}},
       Indices{0}},
      {"a write-back takes every deduction before it",
       -2000,
       {Bought(1000), Bought(1000), Bought(2000)},
       Indices{0, 1}},
      {"nothing explains a gain", 70, {Bought(axe)}, std::nullopt},
      {"nothing expected", -1, {}, std::nullopt},
  };
  for (const ExplainCase& c : cases)
    EXPECT_EQ(ExplainChange(c.change, c.expected), c.used) << c.name;
}

// The balance runs 0, 250, 1150, 2100, 100: each step equals the one entry expected before it,
// with the double reward counted at its new amount of 950 and not at 900.
TEST(MoneyLedgerTest, BalancesARoadOfPurchasesVideosAndVictories) {
  MoneyLedger ledger;
  ledger.Observe(0, "Menu");
  ledger.Expect(MoneyCause::Video, MainMenuScript::kVideoReward);
  ledger.Observe(250, "Menu");
  ledger.Expect(MoneyCause::Victory, 900);
  ledger.Observe(1150, "1");
  ledger.Expect(MoneyCause::DoubleReward, 900);
  ledger.Reprice(MoneyCause::DoubleReward, 950);  // a coin picked up while the video ran
  ledger.Observe(2100, "1");
  ledger.Expect(MoneyCause::Purchase, -kWeaponPrices[2]);
  ledger.Observe(100, "Menu");
  EXPECT_TRUE(ledger.Balances(100));
  EXPECT_EQ(ledger.Summary(100),
            "autoplay: ledger balances: start 0, victories +900, double rewards +950, videos "
            "+250, purchases -2000, end 100");
}

TEST(MoneyLedgerTest, ReportsTheFirstUnexplainedChange) {
  MoneyLedger ledger;
  ledger.Observe(500, "Menu");
  ledger.Expect(MoneyCause::Purchase, -kBoosterPrices[3]);
  ledger.DropExpected();  // the menu was left before its write-back
  ledger.Observe(-300, "Loading");
  // A second unexplained change, +100, which the summary must not show in place of the first.
  ledger.Observe(-200, "1");
  EXPECT_FALSE(ledger.Balances(-200));
  EXPECT_EQ(
      ledger.Summary(-200),
      "autoplay: ledger does not balance: unexplained change -800 (500 to -300) in scene "
      "Loading; start 500, victories +0, double rewards +0, videos +0, purchases +0, end -200");
}

// No change was ever observed, so there is nothing unexplained; the failure comes only from start
// 0 plus sums of 0 not reaching 40.
TEST(MoneyLedgerTest, AFinalBalanceOffTheSumsDoesNotBalance) {
  MoneyLedger ledger;
  ledger.Observe(0, "Menu");
  EXPECT_FALSE(ledger.Balances(40));
  EXPECT_NE(ledger.Summary(40).find("ledger does not balance: explained changes sum to 0;"),
            std::string::npos);
}

}  // namespace
}  // namespace rb
