/*
 * Buys and equips through direct calls on the menu component, then checks the saved purchase, the
 * buttons and the marks. Two balances are in play: the menu's money field, which pays, and the
 * saved kAllMoney. An axe purchase updates both at once, while a booster lowers only the field
 * until a window change or quitting writes it back.
 */
#include <gtest/gtest.h>

#include "menu/MenuFixture.h"
#include "support/StoreSeeding.h"

namespace rb::test {
namespace {

class MenuShopTest : public MenuFixture {
 protected:
  // The balance is written after the first-run values, so it stands whatever those contain.
  void Open(int money) {
    LoadMenu([&](SettingsStore& s) {
      SeedFirstRun(s);
      s.SetInt(keys::kAllMoney, money);
    });
  }
};

TEST_F(MenuShopTest, AxeNeedsItsWholePrice) {
  // One below the price of 1000: the purchase must be refused and leave flag, weapon and balance
  // untouched.
  Open(999);
  MainMenuScript& m = Menu();
  m.BuyAxe();
  EXPECT_TRUE(m.noMoneyPanel->activeSelf());
  EXPECT_EQ(Store().GetInt(keys::kAxeBought), 0);
  EXPECT_EQ(Store().GetInt(keys::kWeaponType), kBat);
  EXPECT_EQ(m.money, 999);
  m.CloseNoMoneyPanel();
  EXPECT_FALSE(m.noMoneyPanel->activeSelf());

  // Exactly the price is enough. Only the field is set, so the store still holds 999 and the 0
  // found there later must come from the purchase.
  m.money = 1000;
  m.BuyAxe();
  EXPECT_EQ(Store().GetInt(keys::kAxeBought), 1);
  EXPECT_EQ(m.money, 0);
  EXPECT_EQ(Store().GetInt(keys::kAllMoney), 0);
  EXPECT_EQ(Store().GetInt(keys::kWeaponType), kAxe);
  // Buying also equips, so the axe button goes off as the weapon in use and the bat button comes
  // on.
  EXPECT_FALSE(m.axeEquipButton->interactable);
  EXPECT_TRUE(m.axeEquippedMark->activeSelf());
  EXPECT_TRUE(m.axeEquippedMark2->activeSelf());
  EXPECT_FALSE(m.axeNotOwnedMark->activeSelf());
  EXPECT_TRUE(m.batEquipButton->interactable);
  EXPECT_FALSE(m.batEquippedMark->activeSelf());
  EXPECT_FALSE(m.batEquippedMark2->activeSelf());
  EXPECT_FALSE(m.noMoneyPanel->activeSelf());
}

TEST_F(MenuShopTest, OnlyOwnedWeaponsCanBeEquipped) {
  Open(1000);
  MainMenuScript& m = Menu();
  m.EquipMachete();
  EXPECT_EQ(Store().GetInt(keys::kWeaponType), kBat);
  EXPECT_FALSE(m.macheteEquippedMark->activeSelf());
  EXPECT_TRUE(m.macheteNotOwnedMark->activeSelf());
  m.BuyAxe();
  m.EquipBat();
  EXPECT_EQ(Store().GetInt(keys::kWeaponType), kBat);
  EXPECT_FALSE(m.batEquipButton->interactable);
  EXPECT_TRUE(m.axeEquipButton->interactable);
  EXPECT_FALSE(m.axeEquippedMark->activeSelf());
  // Only a flag of exactly 1 counts as bought for equipping.
  Store().SetInt(keys::kHammerBought, 2);
  m.EquipHammer();
  EXPECT_EQ(Store().GetInt(keys::kWeaponType), kBat);
  m.EquipAxe();
  EXPECT_EQ(Store().GetInt(keys::kWeaponType), kAxe);
}

TEST_F(MenuShopTest, UnknownWeaponCodeMarksNothing) {
  Open(0);
  MainMenuScript& m = Menu();
  Store().SetInt(keys::kKatanaBought, 1);
  for (int code : {-1, 5, 9}) {
    SCOPED_TRACE(code);
    Store().SetInt(keys::kWeaponType, code);
    m.checkCurrentWeapon();
    m.checkBoughtWeapon();
    for (GameObject* mark : {m.batEquippedMark, m.axeEquippedMark, m.macheteEquippedMark,
                             m.hammerEquippedMark, m.katanaEquippedMark, m.batEquippedMark2,
                             m.axeEquippedMark2, m.macheteEquippedMark2, m.hammerEquippedMark2,
                             m.katanaEquippedMark2})
      EXPECT_FALSE(mark->activeSelf()) << mark->name();
    // With no weapon recognised as in use, a button depends on ownership alone: the bat needs no
    // purchase, the katana flag is set above and the axe was never bought.
    EXPECT_TRUE(m.batEquipButton->interactable);
    EXPECT_TRUE(m.katanaEquipButton->interactable);
    EXPECT_FALSE(m.axeEquipButton->interactable);
  }
}

TEST_F(MenuShopTest, BoostersMultiplyTheSavedMaxima) {
  Open(10000);
  MainMenuScript& m = Menu();
  m.BuyHPBooster25();
  m.BuyHPBooster25();
  m.BuyHPBooster25();
  // Boosters compound: 150 becomes 187.5, then 234.375, then 292.96875. Each costs 1000, which
  // leaves 7000.
  EXPECT_FLOAT_EQ(Store().GetFloat(keys::kMaxPlayerHP), 292.96875f);
  EXPECT_EQ(m.money, 7000);

  Store().SetFloat(keys::kMaxPlayerHP, 150);
  m.money = 4000;
  m.BuyHPBooster50();
  m.BuyHPBooster50();
  EXPECT_FLOAT_EQ(Store().GetFloat(keys::kMaxPlayerHP), 337.5f);
  // Two at 1800 each leave 400 of 4000, too little for the third, which must change nothing.
  EXPECT_EQ(m.money, 400);
  EXPECT_EQ(Store().GetInt(keys::kAllMoney), 10000);  // not written back yet
  m.BuyHPBooster50();
  EXPECT_TRUE(m.noMoneyPanel->activeSelf());
  EXPECT_FLOAT_EQ(Store().GetFloat(keys::kMaxPlayerHP), 337.5f);

  m.money = 2000;
  m.BuyStaminaBooster100();
  EXPECT_FLOAT_EQ(Store().GetFloat(keys::kMaxPlayerStamina), 300);
  EXPECT_EQ(m.money, 0);
}

TEST_F(MenuShopTest, BoosterDeductionReachesTheStoreAtTheNextWriteBack) {
  Open(3000);
  MainMenuScript& m = Menu();
  m.BuyStaminaBooster25();
  EXPECT_EQ(Store().GetInt(keys::kAllMoney), 3000);
  Frames(1);
  EXPECT_EQ(m.moneyText->text(), "2200");
  m.OpenWeaponShopWindow();
  // The booster cost 800, so field and label show 2200 while the store stays at 3000 until this
  // window opens. The next one costs 1200, and quitting saves the remaining 1000.
  EXPECT_EQ(Store().GetInt(keys::kAllMoney), 2200);
  m.BuyStaminaBooster50();
  m.QuitApp();
  EXPECT_EQ(Store().GetInt(keys::kAllMoney), 1000);
}

}  // namespace
}  // namespace rb::test
