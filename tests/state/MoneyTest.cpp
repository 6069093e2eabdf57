#include <gtest/gtest.h>

#include <climits>

#include "state/Money.h"

namespace rb {
namespace {

TEST(MoneyTest, SumsSaturateAtTheIntLimits) {
  struct Case {
    int balance;
    int amount;
    int expected;
  };
  const Case cases[] = {
      {100, 250, 350},
      {0, 0, 0},
      {2147483600, 250, INT_MAX},  // a menu video near the top
      {INT_MAX - 250, 250, INT_MAX},
      {INT_MAX - 249, 250, INT_MAX},
      {INT_MAX, INT_MAX, INT_MAX},  // the double reward of a full balance
      {INT_MAX, -1000, INT_MAX - 1000},
      {1000, -1000, 0},
      {INT_MIN + 5, -10, INT_MIN},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AddMoney(c.balance, c.amount), c.expected) << c.balance << " + " << c.amount;
}

}  // namespace
}  // namespace rb
