/*
 * Explains balance changes by subset search. Expect queues amounts; Observe takes the difference
 * from the last balance, asks ExplainChange which queued entries add up to it and moves those into
 * the totals per cause. Entries that match nothing stay queued until DropExpected. The first
 * change without a match is kept for good, and from then on Balances is false.
 */
#include "bot/MoneyLedger.h"

#include <bit>
#include <sstream>

namespace rb {

namespace {

// 2^16 subsets at most; more taps than that pending in one menu visit means taps are not paying.
constexpr std::size_t kSearched = 16;

std::string Signed(long long n) { return (n < 0 ? "-" : "+") + std::to_string(n < 0 ? -n : n); }

}  // namespace

// For a change of -150 with -100, +30 and -50 expected, mask 5 (binary 101) fits and the answer is
// indices 0 and 2.
std::optional<std::vector<std::size_t>> ExplainChange(int change,
                                                      const std::vector<MoneyEntry>& expected) {
  // With 20 entries first is 4: entries 0 to 3 are passed over, and adding first back turns bit
  // positions into indices of the full list.
  const std::size_t first = expected.size() > kSearched ? expected.size() - kSearched : 0;
  const std::size_t n = expected.size() - first;
  std::optional<unsigned> best;
  for (unsigned mask = 1; mask < (1u << n); ++mask) {
    long long sum = 0;
    for (std::size_t i = 0; i < n; ++i)
      if (mask & (1u << i)) sum += expected[first + i].amount;
    if (sum != change) continue;
    // Ascending masks: among equal counts the first found uses the earliest entries.
    if (!best || std::popcount(mask) > std::popcount(*best)) best = mask;
  }
  if (!best) return std::nullopt;
  std::vector<std::size_t> chosen;
  for (std::size_t i = 0; i < n; ++i)
    if (*best & (1u << i)) chosen.push_back(first + i);
  return chosen;
}

void MoneyLedger::Start(int balance) {
  m_started = true;
  m_start = m_last = balance;
}

void MoneyLedger::Expect(MoneyCause cause, int amount) { m_expected.push_back({cause, amount}); }

void MoneyLedger::Reprice(MoneyCause cause, int amount) {
  for (MoneyEntry& e : m_expected)
    if (e.cause == cause) e.amount = amount;
}

void MoneyLedger::DropExpected() { m_expected.clear(); }

void MoneyLedger::Observe(int balance, const std::string& where) {
  if (!m_started) Start(balance);
  // Queued entries that cancel out, such as +50 and -50 in one write-back, leave no change to see
  // and stay queued.
  if (balance == m_last) return;
  const int change = balance - m_last;
  if (const auto used = ExplainChange(change, m_expected)) {
    for (std::size_t i : *used)
      m_totals[static_cast<std::size_t>(m_expected[i].cause)] += m_expected[i].amount;
    // Erased from the highest index down: removing entry 0 first would shift entry 2 to 1.
    for (auto i = used->rbegin(); i != used->rend(); ++i)
      m_expected.erase(m_expected.begin() + static_cast<std::ptrdiff_t>(*i));
  } else if (m_firstUnexplained.empty()) {
    m_firstUnexplained = "unexplained change " + Signed(change) + " (" + std::to_string(m_last) +
                         " to " + std::to_string(balance) + ") in scene " + where;
  }
  // Moves on even after an unexplained change, so the next difference does not include it again.
  m_last = balance;
}

bool MoneyLedger::Balances(int finalBalance) const {
  long long sum = m_start;
  for (long long t : m_totals) sum += t;
  return m_firstUnexplained.empty() && sum == finalBalance;
}

std::string MoneyLedger::Summary(int finalBalance) const {
  std::ostringstream line;
  line << "autoplay: ";
  if (Balances(finalBalance)) {
    line << "ledger balances: ";
  } else {
    long long sum = m_start;
    for (long long t : m_totals) sum += t;
    line << "ledger does not balance: "
         << (m_firstUnexplained.empty() ? "explained changes sum to " + std::to_string(sum)
                                        : m_firstUnexplained)
         << "; ";
  }
  const auto total = [&](MoneyCause c) { return m_totals[static_cast<std::size_t>(c)]; };
  line << "start " << m_start << ", victories " << Signed(total(MoneyCause::Victory))
       << ", double rewards " << Signed(total(MoneyCause::DoubleReward)) << ", videos "
       << Signed(total(MoneyCause::Video)) << ", purchases " << Signed(total(MoneyCause::Purchase))
       << ", end " << finalBalance;
  return line.str();
}

}  // namespace rb
