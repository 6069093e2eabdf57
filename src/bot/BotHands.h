#pragma once

#include <string_view>

namespace rb {

class Engine;
class GameObject;

/// What the bot does with the game: the same virtual input and interface presses a player's
/// fingers make, nothing else. Axes hold until set again; presses last one frame.
class BotHands {
 public:
  explicit BotHands(Engine& engine) : m_engine(engine) {}

  /// Clicks the button on `object` the way a tap does: only when it is pressable and active.
  /// False (nothing happens) otherwise, or when the object is missing or holds no button.
  bool Click(GameObject* object) const;
  /// Click on the object at `path` in the current scene.
  bool Click(std::string_view path) const;
  /// Moves the left stick ("Horizontal1", "Vertical1") and the look axis ("Horizontal").
  void Stick(float horizontal, float vertical, float look) const;
  void Press(std::string_view button) const;
  void Hold(std::string_view button, bool held) const;
  /// Centres the sticks and lets go of every button the bot holds.
  void LetGo() const;
  /// Presses the close button of a full-screen advert that grants nothing, as a viewer would;
  /// a rewarded one is watched to its end. True while an advert is on screen.
  bool HandleAdvert() const;

 private:
  Engine& m_engine;
};

}  // namespace rb
