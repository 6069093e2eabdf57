#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/EngineSystem.h"

namespace rb {

/// Named virtual axes and buttons. Publishers (on-screen controls, the keyboard and gamepad
/// mapping, the scenario runner, the autoplay bot) write at any time; the engine calls Publish
/// once per frame, and what was written since the previous Publish becomes the state every
/// reader sees until the next one. Game code only reads. Main thread only.
class TouchControls : public EngineSystem {
 public:
  // Device buttons publish under fixed names next to the virtual ones: keyboard keys as
  // "Key.<name>", the primary pointer (mouse button or first touch) as "Pointer.Primary".
  static constexpr const char* kPrimaryPointer = "Pointer.Primary";

  /// Axis value in -1..1 (clamped; NaN counts as 0); it holds until set again.
  void SetAxis(std::string_view name, float value);
  /// Published axis value in -1..1; 0 for a name nobody has set.
  float GetAxis(std::string_view name) const;

  /// A tap: the button is down and held for the next published frame, up the frame after
  /// (unless something holds it). Every Press reports a down, even on a held button.
  void Press(std::string_view name);
  /// Holds the button until released; a hold that starts and ends between two frames still
  /// shows as a one-frame press.
  void SetHeld(std::string_view name, bool held);

  /// True during the one published frame in which the button went down.
  bool GetButtonDown(std::string_view name) const;
  /// True while the button is held in the published frame.
  bool GetButton(std::string_view name) const;
  /// True during the one published frame after the button stopped being held.
  bool GetButtonUp(std::string_view name) const;

  /// Visits every published axis (name, value), in no particular order; for recorders.
  void ForEachPublishedAxis(const std::function<void(std::string_view, float)>& visit) const;
  /// Visits every published button (name, held, down), in no particular order; for recorders.
  void ForEachPublishedButton(
      const std::function<void(std::string_view, bool held, bool down)>& visit) const;

  /// Called by the engine once per frame, after physics and before Update.
  void Publish();
  void PublishInput(Scene&) override { Publish(); }
  /// Forgets every axis and button, written and published (scene changes, test setup).
  void Clear();

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  template <class T>
  using NameMap = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

  struct Axis {
    float written = 0;
    float published = 0;
  };
  struct Button {
    bool writtenHeld = false;  // as publishers left it
    bool downEvent = false;    // a press or the start of a hold since the last Publish
    bool down = false;         // published state from here on
    bool held = false;
    bool up = false;
  };

  template <class T>
  static T& Slot(NameMap<T>& map, std::string_view name);
  const Button* FindButton(std::string_view name) const;

  NameMap<Axis> m_axes;
  NameMap<Button> m_buttons;
};

}  // namespace rb
