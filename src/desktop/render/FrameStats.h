#pragma once

namespace rb {

/// What the world renderer did in its last Draw.
struct FrameStats {
  /// Every draw call of the frame: shadow pass, camera pass and billboards.
  int drawCalls = 0;
  /// Of those, the shadow pass's.
  int shadowDrawCalls = 0;
  /// Mesh instances the camera pass drew.
  int instances = 0;
  /// Mesh instances the camera's frustum culled.
  int culled = 0;
  /// Mesh instances drawn into the shadow map.
  int shadowInstances = 0;
  /// Camera-facing quads (bar pieces and sparks).
  int billboards = 0;
  /// Wall-clock milliseconds Draw spent on the CPU (collection, uploads, issuing calls).
  double cpuMs = 0;
};

}  // namespace rb
