#pragma once

#include <climits>
#include <cstdint>

namespace rb {

/// The balance after adding `amount` (which may be negative), kept within the range of the int
/// that the store saves under "AllMoney". Every money sum in the game goes through here: a
/// balance near the top stays at INT_MAX rather than wrapping into a negative number, and a
/// purchase can never push it below INT_MIN.
constexpr int AddMoney(int balance, int amount) {
  const std::int64_t sum = std::int64_t{balance} + amount;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

}  // namespace rb
