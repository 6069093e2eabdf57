#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/UiLayout.h"

namespace rb {

class Component;

/// A widget the keyboard or gamepad can reach: a pressable Button, Toggle or Slider that a
/// press at its centre would reach (so nothing covers it: the widgets of the topmost window).
struct FocusCandidate {
  Handle<Component> widget;
  UiRect rect;
};

/// Which way a focus key moves: Tab and Shift+Tab in reading order, arrows and the D-pad to
/// the nearest widget that way.
enum class FocusMove { Next, Previous, Left, Right, Up, Down };

/// The keyboard/gamepad focus over the interface: which widget is highlighted, and where each
/// focus key takes it. Shown only once a focus key was used, hidden again by a pointer press.
/// Headless; the UI pass gives it the frame's candidates and draws the highlight.
class FocusNavigator {
 public:
  /// The reachable widgets of this frame. The focus stays on its widget while that is among
  /// them; when it is gone (its window closed), a shown focus moves to the first in reading
  /// order, so a keyboard player never loses the highlight to a closed window.
  void SetCandidates(std::vector<FocusCandidate> candidates);
  const std::vector<FocusCandidate>& candidates() const { return m_candidates; }

  /// Shows the focus, and moves it unless it only just appeared: the first key press shows
  /// where the focus is (the first widget in reading order) before moving it. False when
  /// there is nothing to focus.
  bool Move(FocusMove move);
  /// The focused widget while the focus is shown, else null.
  Component* Focused() const;
  /// Its rect (valid while Focused() is not null).
  UiRect FocusedRect() const;
  bool Visible() const { return m_visible && Focused(); }
  void Hide() { m_visible = false; }

  /// Indices of `candidates` in reading order: rows from the top (widgets whose centres lie
  /// within the first one's height share a row), each row left to right.
  static std::vector<std::size_t> ReadingOrder(const std::vector<FocusCandidate>& candidates);
  /// The candidate nearest `from` in direction `move` (Left/Right/Up/Down), or -1: among
  /// centres that lie that way, those in line with it first (rects sharing its rows or
  /// columns), then the least distance along the direction plus twice the distance across.
  static int Nearest(const std::vector<FocusCandidate>& candidates, std::size_t from,
                     FocusMove move);

 private:
  int IndexOfFocus() const;

  std::vector<FocusCandidate> m_candidates;
  Handle<Component> m_focus;
  bool m_visible = false;
};

}  // namespace rb
