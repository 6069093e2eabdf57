/*
 * Remembers which widget has the focus and moves it among the candidates supplied for the frame.
 * SetCandidates comes first and repairs a lost focus; Move then either reveals the focus or steps
 * it, through ReadingOrder for Next and Previous and through Nearest for the four directions. The
 * focus is kept as a handle and looked up in the current list at each use, so candidates may be
 * reordered or replaced between frames.
 */
#include "desktop/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Component.h"

namespace rb {

void FocusNavigator::SetCandidates(std::vector<FocusCandidate> candidates) {
  m_candidates = std::move(candidates);
  // A focus that is still listed stays, wherever it now stands in the list. Otherwise it is
  // replaced whether shown or not, and cleared when there are no candidates.
  if (IndexOfFocus() >= 0) return;
  const std::vector<std::size_t> order = ReadingOrder(m_candidates);
  m_focus = order.empty() ? Handle<Component>() : m_candidates[order.front()].widget;
}

int FocusNavigator::IndexOfFocus() const {
  Component* focus = m_focus.Get();
  if (!focus) return -1;
  for (std::size_t i = 0; i < m_candidates.size(); ++i)
    if (m_candidates[i].widget.Get() == focus) return static_cast<int>(i);
  return -1;
}

Component* FocusNavigator::Focused() const {
  return m_visible && IndexOfFocus() >= 0 ? m_focus.Get() : nullptr;
}

UiRect FocusNavigator::FocusedRect() const {
  const int i = IndexOfFocus();
  return i >= 0 ? m_candidates[static_cast<std::size_t>(i)].rect : UiRect{};
}

bool FocusNavigator::Move(FocusMove move) {
  if (m_candidates.empty()) return false;
  const std::vector<std::size_t> order = ReadingOrder(m_candidates);
  int at = IndexOfFocus();
  if (at < 0) {
    m_focus = m_candidates[order.front()].widget;
    at = static_cast<int>(order.front());
  }
  // The press that reveals the focus ends here without moving it, but counts as handled.
  if (!m_visible) {
    m_visible = true;
    return true;
  }
  if (move == FocusMove::Next || move == FocusMove::Previous) {
    // `at` indexes the candidates, not the reading order, so its place there has to be found
    // first. The order holds every index once, so the search succeeds.
    const auto pos = std::find(order.begin(), order.end(), static_cast<std::size_t>(at));
    std::size_t k = static_cast<std::size_t>(pos - order.begin());
    // Adding the size before subtracting keeps the unsigned value from going below zero: from 0 of
    // 4, Previous gives 3 % 4 = 3.
    k = move == FocusMove::Next ? (k + 1) % order.size() : (k + order.size() - 1) % order.size();
    m_focus = m_candidates[order[k]].widget;
    return true;
  }
  const int next = Nearest(m_candidates, static_cast<std::size_t>(at), move);
  // With nothing that way the focus stays, and the key still counts as handled.
  if (next >= 0) m_focus = m_candidates[static_cast<std::size_t>(next)].widget;
  return true;
}

std::vector<std::size_t> FocusNavigator::ReadingOrder(const std::vector<FocusCandidate>& c) {
  std::vector<std::size_t> byTop(c.size());
  for (std::size_t i = 0; i < c.size(); ++i) byTop[i] = i;
  std::stable_sort(byTop.begin(), byTop.end(), [&](std::size_t a, std::size_t b) {
    return c[a].rect.Center().y < c[b].rect.Center().y;
  });
  std::vector<std::size_t> order;
  order.reserve(c.size());
  std::size_t rowStart = 0;
  while (rowStart < byTop.size()) {
    const UiRect& first = c[byTop[rowStart]].rect;
    // The row's limit comes from its topmost widget: a centre at 100 and a height of 40 take in
    // centres below 120. The minimum of 1 lets very flat widgets on one level share a row.
    const float rowEnd = first.Center().y + std::max(first.height / 2, 1.0f);
    // Starts one past the row's first widget, so each round takes at least one and the loop ends.
    std::size_t end = rowStart + 1;
    while (end < byTop.size() && c[byTop[end]].rect.Center().y < rowEnd) ++end;
    std::vector<std::size_t> row(byTop.begin() + static_cast<std::ptrdiff_t>(rowStart),
                                 byTop.begin() + static_cast<std::ptrdiff_t>(end));
    std::stable_sort(row.begin(), row.end(), [&](std::size_t a, std::size_t b) {
      return c[a].rect.Center().x < c[b].rect.Center().x;
    });
    order.insert(order.end(), row.begin(), row.end());
    rowStart = end;
  }
  return order;
}

int FocusNavigator::Nearest(const std::vector<FocusCandidate>& c, std::size_t from,
                            FocusMove move) {
  Vec2 axis{0, 0};
  switch (move) {
    case FocusMove::Left: axis = {-1, 0}; break;
    case FocusMove::Right: axis = {1, 0}; break;
    case FocusMove::Up: axis = {0, -1}; break;  // the screen's y grows downward
    case FocusMove::Down: axis = {0, 1}; break;
    default: return -1;
  }
  const UiRect& here = c[from].rect;
  const Vec2 origin = here.Center();
  // Widgets in line with this one (their rects overlap its rows for Left/Right, its columns
  // for Up/Down) come before any off to the side, however near: Right from the left end of a
  // row goes along the row, not up to a nearer widget of the row above.
  auto inLine = [&](const UiRect& r) {
    return axis.x != 0 ? r.y < here.Bottom() && here.y < r.Bottom()
                       : r.x < here.Right() && here.x < r.Right();
  };
  int best = -1;
  bool bestInLine = false;
  float bestScore = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < c.size(); ++i) {
    if (i == from) continue;
    const Vec2 d = c[i].rect.Center() - origin;
    const float along = d.x * axis.x + d.y * axis.y;
    // Drops widgets behind this one and those level with it, where the centres differ by half a
    // pixel or less.
    if (along <= 0.5f) continue;
    const bool line = inLine(c[i].rect);
    const float across = std::fabs(d.x * axis.y - d.y * axis.x);
    // Counting sideways distance double favours the straighter way: 100 along and 10 across scores
    // 120 and loses to 110 straight ahead.
    const float score = along + 2 * across;
    // The first widget in line beats the best one off to the side whatever the scores, and none
    // off to the side can replace it. Equal scores keep the earlier candidate.
    if ((line && !bestInLine) || (line == bestInLine && score < bestScore)) {
      bestScore = score;
      bestInLine = line;
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace rb
