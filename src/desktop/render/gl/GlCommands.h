#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Math.h"

// Fixed-function state and draw calls of the OpenGL ES 3.0 context, for the render module.
// With the resource classes beside this file (GlProgram, GlBuffer, GlVertexArray, GlTexture,
// GlFramebuffer) these are the only places that call GL. Every function needs a current
// context on the calling thread.

namespace rb::gl {

/// How drawn fragments combine with the target (colours are premultiplied by alpha).
enum class Blend { Off, Alpha, Additive };
enum class DepthTest { Off, Less, LessEqual };

/// What the context offers, read once after it is made current.
struct Capabilities {
  std::string version;
  std::string renderer;
  /// Samples per pixel of the framebuffer bound when asked (0: no multisampling).
  int samples = 0;
  int maxTextureSize = 0;
};
Capabilities QueryCapabilities();

void SetViewport(int x, int y, int width, int height);
/// Clears colour (as given, no conversion) and depth of the bound framebuffer.
void Clear(const Color& colour);
/// Clears depth only.
void ClearDepth();
void SetDepth(DepthTest test, bool write);
void SetBlend(Blend blend);
/// Back faces culled, or nothing culled. Front faces are the clockwise ones in window space:
/// what engine meshes become through the flip of ClipSpace.h.
void SetBackFaceCulling(bool on);
/// Pushes depth away by `factor` * slope + `units` steps (shadow casters), or stops.
void SetPolygonOffset(bool on, float factor = 0, float units = 0);
void SetColorWrite(bool on);

/// Triangles of the bound vertex array's index buffer, `instances` times.
void DrawIndexedInstanced(int indexCount, bool wideIndices, int instances);
/// Triangles of the bound vertex array's index buffer, starting at index `first`.
void DrawIndexed(int indexCount, bool wideIndices, int first = 0);

/// The framebuffer draws go to now (0: the window's).
unsigned BoundFramebuffer();
void BindFramebuffer(unsigned id);
/// Binds no program, vertex array, buffer or texture on units 0..`units`-1.
void UnbindAll(int units);

/// Waits until GL has carried out every call so far (benchmarks, screenshots).
void Finish();

/// Names of the errors GL has recorded since the last call ("GL_INVALID_ENUM", ...), which
/// clears them; empty when there were none. Tests call it after every frame.
std::vector<std::string> TakeErrors();

}  // namespace rb::gl
