#pragma once

namespace rb {

class Scene;

/// One layer of what the window shows, drawn in order into the back buffer each frame: the
/// world first (it clears to the sky), the interface over it. The front end sets the
/// viewport to the drawable before the first pass. Main thread, GL context current.
class DrawPass {
 public:
  virtual ~DrawPass() = default;
  /// Draws `scene` into a drawable of `width` x `height` pixels.
  virtual void Draw(Scene& scene, int width, int height) = 0;
};

}  // namespace rb
