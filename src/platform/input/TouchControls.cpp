/*
 * Keeps a written and a published copy of each named input, so readers see one stable state
 * between two calls of Publish. Writers create an entry on first use of a name, while readers get
 * zero or false for an unknown one and add nothing.
 */
#include "platform/input/TouchControls.h"

#include <algorithm>
#include <cmath>

namespace rb {

template <class T>
T& TouchControls::Slot(NameMap<T>& map, std::string_view name) {
  auto it = map.find(name);
  if (it == map.end()) it = map.emplace(std::string(name), T{}).first;
  return it->second;
}

const TouchControls::Button* TouchControls::FindButton(std::string_view name) const {
  auto it = m_buttons.find(name);
  return it == m_buttons.end() ? nullptr : &it->second;
}

void TouchControls::SetAxis(std::string_view name, float value) {
  // NaN is tested first because its comparisons are false, so clamp would let it through.
  Slot(m_axes, name).written = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

float TouchControls::GetAxis(std::string_view name) const {
  auto it = m_axes.find(name);
  return it == m_axes.end() ? 0.0f : it->second.published;
}

void TouchControls::Press(std::string_view name) { Slot(m_buttons, name).downEvent = true; }

void TouchControls::SetHeld(std::string_view name, bool held) {
  Button& b = Slot(m_buttons, name);
  // Only the change from released to held counts, so repeating SetHeld(true) every frame gives one
  // down.
  if (held && !b.writtenHeld) b.downEvent = true;
  b.writtenHeld = held;
}

bool TouchControls::GetButtonDown(std::string_view name) const {
  const Button* b = FindButton(name);
  return b && b->down;
}

bool TouchControls::GetButton(std::string_view name) const {
  const Button* b = FindButton(name);
  return b && b->held;
}

bool TouchControls::GetButtonUp(std::string_view name) const {
  const Button* b = FindButton(name);
  return b && b->up;
}

void TouchControls::ForEachPublishedAxis(
    const std::function<void(std::string_view, float)>& visit) const {
  for (const auto& [name, a] : m_axes) visit(name, a.published);
}

void TouchControls::ForEachPublishedButton(
    const std::function<void(std::string_view, bool, bool)>& visit) const {
  for (const auto& [name, b] : m_buttons) visit(name, b.held, b.down);
}

void TouchControls::Publish() {
  for (auto& [name, a] : m_axes) a.published = a.written;
  for (auto& [name, b] : m_buttons) {
    // Saved before held is overwritten, since up needs the previous frame's value. After a lone
    // Press, the first Publish gives held and down; the second gives up only.
    const bool wasHeld = b.held;
    // A press counts as held for its own frame, so readers polling GetButton see it too.
    b.held = b.writtenHeld || b.downEvent;
    b.down = b.downEvent;
    b.up = wasHeld && !b.held;
    b.downEvent = false;
  }
}

// A button held across this call gets no up, and its next SetHeld(true) counts as a new down.
void TouchControls::Clear() {
  m_axes.clear();
  m_buttons.clear();
}

}  // namespace rb
