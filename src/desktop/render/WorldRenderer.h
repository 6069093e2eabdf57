#pragma once

#include <map>
#include <memory>
#include <vector>

#include "desktop/render/Billboards.h"
#include "desktop/render/DrawList.h"
#include "desktop/render/FrameStats.h"
#include "desktop/render/gl/GlBuffer.h"
#include "desktop/render/gl/GlFramebuffer.h"
#include "desktop/render/gl/GlProgram.h"
#include "desktop/render/gl/GlTexture.h"
#include "desktop/render/gl/GlVertexArray.h"

namespace rb {

class Engine;
class Log;
class Scene;
class Texture;

/// How the world renderer is set up; the defaults suit the game on a desktop or a phone.
struct WorldRendererOptions {
  /// Side of the square shadow map in texels; 0 turns shadows off.
  int shadowMapSize = 2048;
  /// Metres from the camera that shadows reach (at most the camera's far plane).
  float shadowDistance = 40;
};

/// Draws the current scene from its main camera (the object tagged "MainCamera") with OpenGL
/// ES 3.0: every running MeshRenderer (primitives and models, posed by AnimatedModel), lit by
/// the scene's Lighting with the sun's shadow and fog, then the bars of world-space canvases
/// and the sparks of particle bursts. Main thread, with the window's GL context current for
/// every call, from Init to Shutdown (or the destructor). One renderer per engine: the meshes
/// it uploads are cached by the engine's model pointers.
///
/// GL state when Draw returns, for a pass drawn after it (the interface): the framebuffer
/// that was bound on entry is bound, with the viewport over the whole width x height; depth
/// test, blending, face culling and polygon offset are off; depth and colour writes are on;
/// no program, vertex array, array/index buffer or texture (units 0-2) is bound and unit 0 is
/// active. The depth buffer holds the world's depth.
class WorldRenderer {
 public:
  explicit WorldRenderer(WorldRendererOptions options = {});
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  /// Compiles the programs and makes the frame's GL objects; false with one error line in
  /// `log` when the context cannot run them. Reads the multisampling of the bound framebuffer.
  bool Init(Log& log);
  /// Draws one frame of `scene` into the bound framebuffer of `widthPx` x `heightPx` pixels.
  /// Without a main camera it clears to the default camera's background.
  void Draw(Scene& scene, int widthPx, int heightPx);
  /// Releases every GL object: meshes and textures, then the frame's buffers, the shadow
  /// target and map, then the programs. Safe to call twice; Init may follow.
  void Shutdown();

  const FrameStats& stats() const { return m_stats; }
  /// Samples per pixel of the framebuffer Init saw (0: no multisampling).
  int samples() const { return m_samples; }
  /// The frame's draws as collected for the last Draw (for tests and tools).
  const DrawList& drawList() const { return m_drawList; }

 private:
  // Members go in reverse order: the vertex array before the buffers it points at.
  struct GpuMesh {
    gl::GlBuffer vertices;
    gl::GlBuffer indices;
    gl::GlVertexArray vertexArray;
    int indexCount = 0;
    bool wideIndices = false;
  };

  void ForgetAssets();
  GpuMesh& MeshAt(int id);
  const gl::GlTexture& TextureFor(const Texture* texture);
  void UploadParts();
  void UploadInstances();
  void DrawBatches(const std::vector<DrawBatch>& batches, int instanceOffset, bool colour);
  void ShadowPass(const Mat4& lightViewProjection);
  void BillboardPass(const Mat4& viewProjection, int quads, int alphaQuads);
  void EnsureQuadIndices(int quads);

  WorldRendererOptions m_options;
  bool m_ready = false;
  int m_samples = 0;
  FrameStats m_stats;
  const Engine* m_engine = nullptr;  // whose models the caches hold

  DrawList m_drawList;
  BillboardList m_billboards;
  std::vector<float> m_scratch;

  // Released in Shutdown in the reverse order of this list.
  gl::GlProgram m_worldProgram;
  gl::GlProgram m_shadowProgram;
  gl::GlProgram m_billboardProgram;
  gl::GlTexture m_white;
  gl::GlTexture m_shadowMap;
  gl::GlFramebuffer m_shadowTarget;
  gl::GlTexture m_parts;
  gl::GlBuffer m_instances;
  gl::GlBuffer m_billboardVertices;
  gl::GlBuffer m_quadIndices;
  gl::GlVertexArray m_billboardArray;
  int m_quadCapacity = 0;
  std::vector<std::unique_ptr<GpuMesh>> m_meshes;  // by DrawList mesh index
  std::map<const Texture*, gl::GlTexture> m_textures;

  // Uniform locations, looked up once.
  struct {
    int viewProjection, shadowMatrix, normalOffset, albedo, shadowMap, shadowTexel, shadowsOn,
        sunDirection, sunLight, skyAmbient, groundAmbient, fogColour, fogRange, cameraPosition,
        parts;
  } m_world{};
  struct {
    int viewProjection, parts;
  } m_shadow{};
  struct {
    int viewProjection;
  } m_billboard{};
};

}  // namespace rb
