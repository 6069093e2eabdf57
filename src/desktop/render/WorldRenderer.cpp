/*
 * Draws one frame of a scene: it collects the draw list, uploads part matrices and instances, then
 * runs the shadow pass, the camera pass and the billboards. Both mesh passes read the same
 * instance buffer and part table, so the uploads come before either. GPU meshes and textures are
 * made on first use and kept between frames, until the scene's engine changes or the renderer
 * shuts down. Init has to succeed before Draw does anything, and Draw puts back the caller's
 * framebuffer when it is done.
 */
#include "desktop/render/WorldRenderer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "desktop/render/ClipSpace.h"
#include "desktop/render/MeshVertices.h"
#include "desktop/render/ShadowFit.h"
#include "desktop/render/WorldShaders.h"
#include "desktop/render/gl/GlCommands.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/math/Rotation.h"
#include "platform/render/Lighting.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Texture.h"

namespace rb {

namespace {

namespace loc = shaders;

// Floats of one DrawInstance as the shaders read it: model matrix, params, colour, emissive.
constexpr int kInstanceFloats = 28;
// 28 floats of 4 bytes: 112 bytes from one instance to the next.
constexpr std::size_t kInstanceStride = kInstanceFloats * sizeof(float);
// A matrix fills four texels of four floats, one texel per column.
constexpr int kPartTexelsPerRow = shaders::kPartsPerRow * 4;
// Billboard quads per frame at most: 16-bit indices reach 16384 quads.
constexpr int kMaxQuads = 16000;
// Shadow casters are pushed back by this slope factor and these depth steps, and receivers
// look up this many texels off their surface: together no acne, and feet still touch their
// shadows.
constexpr float kShadowSlopeBias = 1.5f;
constexpr float kShadowUnitsBias = 2.0f;
constexpr float kNormalOffsetTexels = 1.5f;

// Clip space (-1..1) to shadow-map texture space (0..1).
const Mat4 kClipToTexture =
    glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Takes the first tagged object whose Camera is active and enabled, passing over tagged objects
// without one. Null when there is none, which Draw handles by clearing the screen only.
const Camera* MainCamera(const Scene& scene) {
  for (GameObject* o : scene.FindGameObjectsWithTag("MainCamera"))
    if (const Camera* c = o->GetComponent<Camera>(); c && c->IsActiveAndEnabled()) return c;
  return nullptr;
}

// Writes exactly kInstanceFloats floats: the matrix by columns at 0, parameters at 16, base colour
// at 20, emissive at 24. The attribute offsets in DrawBatches repeat these numbers, so the two
// must change together.
void PackInstance(const DrawInstance& d, float* out) {
  std::memcpy(out, &d.model[0][0], 16 * sizeof(float));
  const float rest[12] = {d.poseBase,    d.receiveShadows, d.materialWeight, d.shininess,
                          d.baseColor.r, d.baseColor.g,    d.baseColor.b,    d.baseColor.a,
                          d.emissive.r,  d.emissive.g,     d.emissive.b,     d.emissive.a};
  std::memcpy(out + 16, rest, sizeof(rest));
}

}  // namespace

WorldRenderer::WorldRenderer(WorldRendererOptions options) : m_options(options) {}

WorldRenderer::~WorldRenderer() { Shutdown(); }

// Starts with Shutdown, so it can be called again on a live renderer. A program that fails to
// build releases everything and returns false; a failed shadow framebuffer only turns shadows off.
bool WorldRenderer::Init(Log& log) {
  Shutdown();
  std::string error;
  // The vertex source is held as a std::string so that the text behind c_str() lives until Create
  // has run.
  const struct {
    gl::GlProgram* program;
    std::string vs;
    const char* fs;
    const char* name;
  } programs[] = {
      {&m_worldProgram, shaders::WorldVertex(), shaders::kWorldFragment, "world"},
      {&m_shadowProgram, shaders::ShadowVertex(), shaders::kShadowFragment, "shadow"},
      {&m_billboardProgram, shaders::kBillboardVertex, shaders::kBillboardFragment, "billboard"}};
  for (const auto& p : programs) {
    if (!p.program->Create(p.vs.c_str(), p.fs, error)) {
      log.Error(std::string("Renderer: the ") + p.name + " program does not build: " + error);
      Shutdown();
      return false;
    }
  }
  const gl::GlProgram& w = m_worldProgram;
  // Filled by position: the order here has to follow the order of the struct's fields, or values
  // reach the wrong uniforms.
  m_world = {
      w.Uniform("u_viewProjection"), w.Uniform("u_shadowMatrix"),   w.Uniform("u_normalOffset"),
      w.Uniform("u_albedo"),         w.Uniform("u_shadowMap"),      w.Uniform("u_shadowTexel"),
      w.Uniform("u_shadowsOn"),      w.Uniform("u_sunDirection"),   w.Uniform("u_sunLight"),
      w.Uniform("u_skyAmbient"),     w.Uniform("u_groundAmbient"),  w.Uniform("u_fogColour"),
      w.Uniform("u_fogRange"),       w.Uniform("u_cameraPosition"), w.Uniform("u_parts")};
  m_shadow = {m_shadowProgram.Uniform("u_viewProjection"), m_shadowProgram.Uniform("u_parts")};
  m_billboard = {m_billboardProgram.Uniform("u_viewProjection")};

  // One white pixel, bound for batches that have no texture and on the shadow unit when there is
  // no shadow map.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  m_white.CreateImage(1, 1, white);
  // A size of zero or less leaves the shadow target unmade, and Draw reads its valid() to decide
  // whether shadows run at all.
  if (m_options.shadowMapSize > 0) {
    m_shadowMap.CreateShadowDepth(m_options.shadowMapSize);
    if (!m_shadowTarget.CreateDepthOnly(m_shadowMap)) {
      log.Warning(
          "Renderer: no depth-only framebuffer for the shadow map; drawing without shadows");
      m_shadowMap.Release();
    }
  }
  // The height must start above zero, because UploadParts grows the table by doubling it.
  m_parts.CreateFloatTable(kPartTexelsPerRow, 4);
  m_instances.Create(gl::GlBuffer::Kind::Vertex);
  m_billboardVertices.Create(gl::GlBuffer::Kind::Vertex);
  m_quadIndices.Create(gl::GlBuffer::Kind::Index);
  m_billboardArray.Create();
  // The array stays bound until the pointers and the index buffer are set, since a vertex array
  // records both. Unbinding it afterwards keeps later buffer work from altering it.
  m_billboardArray.Bind();
  m_billboardVertices.Bind();
  constexpr std::size_t stride = BillboardList::kFloatsPerVertex * sizeof(float);
  gl::GlVertexArray::PointFloats(loc::kBillboardPosition, 3, stride, 0);
  gl::GlVertexArray::PointFloats(loc::kBillboardUv, 2, stride, 3 * sizeof(float));
  gl::GlVertexArray::PointFloats(loc::kBillboardColor, 4, stride, 5 * sizeof(float));
  gl::GlVertexArray::PointFloats(loc::kBillboardRound, 1, stride, 9 * sizeof(float));
  m_quadIndices.Bind();
  gl::GlVertexArray::Unbind();
  // Zero makes the first billboard pass fill the index buffer.
  m_quadCapacity = 0;

  m_samples = gl::QueryCapabilities().samples;
  gl::UnbindAll(shaders::kUnitCount);
  m_ready = true;
  return true;
}

// Mesh slots are numbered by the draw list, so both are emptied together: a list that restarts at
// 0 would otherwise find the old mesh 0. Textures are keyed by address, which a later Texture
// could reuse.
void WorldRenderer::ForgetAssets() {
  m_meshes.clear();
  m_textures.clear();
  m_drawList.Clear();
}

void WorldRenderer::Shutdown() {
  // Objects that use others go first: meshes' vertex arrays before their buffers (inside each
  // GpuMesh), the framebuffer before the depth texture attached to it, programs last.
  ForgetAssets();
  m_billboardArray.Release();
  m_quadIndices.Release();
  m_billboardVertices.Release();
  m_instances.Release();
  m_parts.Release();
  m_shadowTarget.Release();
  m_shadowMap.Release();
  m_white.Release();
  m_billboardProgram.Release();
  m_shadowProgram.Release();
  m_worldProgram.Release();
  m_quadCapacity = 0;
  // With no engine remembered, the next Draw counts its scene's engine as new.
  m_engine = nullptr;
  m_ready = false;
}

// Returns the GPU copy of a draw list mesh, building it the first time it is drawn. Slots of
// meshes not drawn yet stay null: asking for id 5 with two slots grows the vector to six and fills
// only the last. Each GpuMesh sits behind a pointer, so growing the vector does not move the
// others.
WorldRenderer::GpuMesh& WorldRenderer::MeshAt(int id) {
  if (static_cast<int>(m_meshes.size()) <= id) m_meshes.resize(static_cast<std::size_t>(id) + 1);
  std::unique_ptr<GpuMesh>& slot = m_meshes[static_cast<std::size_t>(id)];
  if (slot) return *slot;

  slot = std::make_unique<GpuMesh>();
  const MeshVertices built = BuildMeshVertices(m_drawList.meshes()[static_cast<std::size_t>(id)]);
  GpuMesh& mesh = *slot;
  mesh.vertexArray.Create();
  // Bound before the pointers and the index buffer are set, so that this mesh's array records
  // them. The instance attributes are added for each batch in DrawBatches.
  mesh.vertexArray.Bind();
  mesh.vertices.Create(gl::GlBuffer::Kind::Vertex);
  mesh.vertices.Upload(built.vertices.data(), built.vertices.size() * sizeof(float), false);
  constexpr std::size_t stride = MeshVertices::kFloatsPerVertex * sizeof(float);
  auto at = [](int floats) { return static_cast<std::size_t>(floats) * sizeof(float); };
  gl::GlVertexArray::PointFloats(loc::kPosition, 3, stride, at(MeshVertices::kPositionOffset));
  gl::GlVertexArray::PointFloats(loc::kNormal, 3, stride, at(MeshVertices::kNormalOffset));
  gl::GlVertexArray::PointFloats(loc::kUv, 2, stride, at(MeshVertices::kUvOffset));
  gl::GlVertexArray::PointFloats(loc::kColor, 4, stride, at(MeshVertices::kColorOffset));
  gl::GlVertexArray::PointFloats(loc::kSurface, 4, stride, at(MeshVertices::kSurfaceOffset));
  gl::GlVertexArray::PointFloats(loc::kPart, 2, stride, at(MeshVertices::kPartOffset));
  mesh.indices.Create(gl::GlBuffer::Kind::Index);
  if (built.WideIndices())
    mesh.indices.Upload(built.indices32.data(), built.indices32.size() * 4, false);
  else
    mesh.indices.Upload(built.indices16.data(), built.indices16.size() * 2, false);
  mesh.indexCount = built.IndexCount();
  mesh.wideIndices = built.WideIndices();
  gl::GlVertexArray::Unbind();
  return mesh;
}

// Uploads a texture's pixels the first time it is asked for; later calls return that copy without
// reading the pixels again, until ForgetAssets. Null gives the white pixel.
const gl::GlTexture& WorldRenderer::TextureFor(const Texture* texture) {
  if (!texture) return m_white;
  auto found = m_textures.find(texture);
  if (found != m_textures.end()) return found->second;
  gl::GlTexture& t = m_textures[texture];
  t.CreateImage(texture->width(), texture->height(), texture->rgba().data());
  return t;
}

// Packs the frame's part matrices into the float texture from which the vertex shaders fetch them,
// kPartsPerRow to a row. The row count rounds up, so one matrix past a full row takes another
// whole row.
void WorldRenderer::UploadParts() {
  const std::vector<Mat4>& parts = m_drawList.partMatrices();
  const int rows =
      static_cast<int>((parts.size() + shaders::kPartsPerRow - 1) / shaders::kPartsPerRow);
  // Grows by doubling and never shrinks here: at height 4, a frame needing 9 rows goes to 8, then
  // 16. Recreating the texture loses nothing, as every used row is uploaded below.
  if (rows > m_parts.height()) {
    int height = m_parts.height();
    while (height < rows) height *= 2;
    m_parts.CreateFloatTable(kPartTexelsPerRow, height);
  }
  // Whole rows are uploaded, so the unused end of the last one is filled with zeros.
  m_scratch.assign(static_cast<std::size_t>(rows) * kPartTexelsPerRow * 4, 0.0f);
  std::memcpy(m_scratch.data(), parts.data(), parts.size() * sizeof(Mat4));
  m_parts.UpdateFloatRows(rows, m_scratch.data());
}

// Puts both passes into one buffer, camera instances first and shadow instances behind them.
// ShadowPass relies on this order when it passes the camera instance count as its offset.
void WorldRenderer::UploadInstances() {
  const auto& main = m_drawList.instances();
  const auto& shadow = m_drawList.shadowInstances();
  m_scratch.resize((main.size() + shadow.size()) * kInstanceFloats);
  float* out = m_scratch.data();
  for (const DrawInstance& d : main) PackInstance(d, out), out += kInstanceFloats;
  for (const DrawInstance& d : shadow) PackInstance(d, out), out += kInstanceFloats;
  m_instances.Upload(m_scratch.data(), m_scratch.size() * sizeof(float), true);
}

// Draws each batch with one instanced call. Batches count instances from the start of their own
// pass's array, and instanceOffset shifts that to the shared buffer. With colour false no albedo
// texture is bound, as the shadow pass needs depth only.
void WorldRenderer::DrawBatches(const std::vector<DrawBatch>& batches, int instanceOffset,
                                bool colour) {
  for (const DrawBatch& batch : batches) {
    // Fetched before any vertex array is bound, because building a new mesh ends with none bound.
    GpuMesh& mesh = MeshAt(batch.mesh);
    if (mesh.indexCount == 0) continue;
    if (colour) TextureFor(batch.texture).Bind(shaders::kAlbedoUnit);
    mesh.vertexArray.Bind();
    m_instances.Bind();
    // The attributes are pointed at the batch's first instance, so the draw call needs no base
    // instance. With 10 camera instances, a shadow batch starting at 3 begins at instance 13, byte
    // 1456.
    const std::size_t base =
        static_cast<std::size_t>(instanceOffset + batch.firstInstance) * kInstanceStride;
    for (int column = 0; column < 4; ++column)
      gl::GlVertexArray::PointFloats(loc::kModel0 + column, 4, kInstanceStride,
                                     base + column * 4 * sizeof(float), 1);
    gl::GlVertexArray::PointFloats(loc::kParams, 4, kInstanceStride, base + 16 * sizeof(float), 1);
    gl::GlVertexArray::PointFloats(loc::kInstanceColor, 4, kInstanceStride,
                                   base + 20 * sizeof(float), 1);
    gl::GlVertexArray::PointFloats(loc::kInstanceEmissive, 4, kInstanceStride,
                                   base + 24 * sizeof(float), 1);
    gl::DrawIndexedInstanced(mesh.indexCount, mesh.wideIndices, batch.instanceCount);
    ++m_stats.drawCalls;
  }
}

// Fills the shadow map with depth from the sun's view. The part table must already be bound to its
// unit and the instances uploaded. It leaves its own framebuffer and viewport set, which Draw then
// replaces.
void WorldRenderer::ShadowPass(const Mat4& lightViewProjection) {
  m_shadowTarget.Bind();
  gl::SetViewport(0, 0, m_shadowMap.width(), m_shadowMap.height());
  gl::SetColorWrite(false);
  gl::ClearDepth();
  gl::SetDepth(gl::DepthTest::Less, true);
  gl::SetBackFaceCulling(true);
  gl::SetPolygonOffset(true, kShadowSlopeBias, kShadowUnitsBias);
  m_shadowProgram.Use();
  gl::GlProgram::Set(m_shadow.viewProjection, lightViewProjection);
  gl::GlProgram::Set(m_shadow.parts, shaders::kPartsUnit);
  const int before = m_stats.drawCalls;
  DrawBatches(m_drawList.shadowBatches(), static_cast<int>(m_drawList.instances().size()), false);
  m_stats.shadowDrawCalls = m_stats.drawCalls - before;
  // Both are undone here because the camera pass comes next: its surfaces must not be pushed back,
  // and its clear has to write colour.
  gl::SetPolygonOffset(false);
  gl::SetColorWrite(true);
}

// Makes sure the shared index buffer covers this many quads; the pattern is the same each frame,
// so it is rebuilt only to grow. Capacity doubles from 256 and is capped: 300 quads give 512,
// while 10000 reach 16384 and are cut to 16000. Callers must stay within kMaxQuads themselves.
void WorldRenderer::EnsureQuadIndices(int quads) {
  if (quads <= m_quadCapacity) return;
  int capacity = std::max(256, m_quadCapacity);
  while (capacity < quads) capacity *= 2;
  capacity = std::min(capacity, kMaxQuads);
  std::vector<std::uint16_t> indices;
  indices.reserve(static_cast<std::size_t>(capacity) * 6);
  for (int q = 0; q < capacity; ++q) {
    // Four vertices a quad: quad 1 starts at 4 and gives 4, 5, 6 and 4, 6, 7. At the cap the last
    // index is 63999, within 16 bits.
    const auto v = static_cast<std::uint16_t>(q * 4);
    // Culling is off for billboards: either winding shows.
    indices.insert(indices.end(),
                   {v, static_cast<std::uint16_t>(v + 1), static_cast<std::uint16_t>(v + 2), v,
                    static_cast<std::uint16_t>(v + 2), static_cast<std::uint16_t>(v + 3)});
  }
  // The index buffer binding belongs to the bound vertex array, so the upload happens with the
  // billboards' own array in place.
  m_billboardArray.Bind();
  m_quadIndices.Upload(indices.data(), indices.size() * sizeof(std::uint16_t), false);
  gl::GlVertexArray::Unbind();
  m_quadCapacity = capacity;
}

// Draws the quads in two calls from one buffer, alpha-blended ones first and additive ones after,
// so alphaQuads is both a count and the split point. With 10 quads of which 4 are alpha, the first
// call takes 24 indices and the second takes 36 starting at index 24.
void WorldRenderer::BillboardPass(const Mat4& viewProjection, int quads, int alphaQuads) {
  EnsureQuadIndices(quads);
  m_billboardVertices.Upload(
      m_billboards.vertices.data(),
      static_cast<std::size_t>(quads) * 4 * BillboardList::kFloatsPerVertex * sizeof(float), true);
  m_billboardProgram.Use();
  gl::GlProgram::Set(m_billboard.viewProjection, viewProjection);
  m_billboardArray.Bind();
  // Quads are hidden by solid meshes in front of them but write no depth, so they do not cut holes
  // in one another.
  gl::SetDepth(gl::DepthTest::LessEqual, false);
  gl::SetBackFaceCulling(false);
  if (alphaQuads > 0) {
    gl::SetBlend(gl::Blend::Alpha);
    gl::DrawIndexed(alphaQuads * 6, false, 0);
    ++m_stats.drawCalls;
  }
  if (quads > alphaQuads) {
    gl::SetBlend(gl::Blend::Additive);
    gl::DrawIndexed((quads - alphaQuads) * 6, false, alphaQuads * 6);
    ++m_stats.drawCalls;
  }
}

// Runs the whole frame into whichever framebuffer is bound on entry. Before Init, or with an empty
// size, it returns with zeroed statistics and GL state untouched.
void WorldRenderer::Draw(Scene& scene, int widthPx, int heightPx) {
  const auto start = std::chrono::steady_clock::now();
  m_stats = FrameStats{};
  if (!m_ready || widthPx <= 0 || heightPx <= 0) return;
  // Remembered now because the shadow pass binds a framebuffer of its own.
  const unsigned target = gl::BoundFramebuffer();

  Engine& engine = scene.engine();
  // Cached meshes and textures come from one engine's assets, so a scene of another engine starts
  // with empty caches.
  if (m_engine != &engine) {
    ForgetAssets();
    m_engine = &engine;
  }

  const Camera* camera = MainCamera(scene);
  gl::SetViewport(0, 0, widthPx, heightPx);
  if (!camera) {
    // Without a camera the frame is a plain clear in the background a new Camera has.
    static const Color kNoCamera = Camera{}.background;
    gl::Clear(kNoCamera);
  } else {
    const float aspect = static_cast<float>(widthPx) / static_cast<float>(heightPx);
    const ViewPose pose{camera->transform().Position(), camera->transform().Rotation()};
    const CameraMatrices view =
        PerspectiveCamera(pose, camera->fieldOfView, aspect, camera->nearClip, camera->farClip);
    const Lighting light = Lighting::FromScene(scene);
    const bool shadows = m_shadowTarget.valid();

    // Without shadows this keeps its defaults, an identity matrix and zero texel size, so the
    // uniforms below still get defined values.
    ShadowView sun;
    if (shadows) {
      ShadowFitInput fit;
      fit.camera = pose;
      fit.verticalFovDegrees = camera->fieldOfView;
      fit.aspect = aspect;
      fit.nearClip = camera->nearClip;
      // Nothing past the far plane is drawn, so a nearer far plane shrinks the fitted area and
      // gives finer texels.
      fit.shadowDistance = std::min(m_options.shadowDistance, camera->farClip);
      fit.sunDirection = light.sunDirection;
      fit.mapSize = m_shadowMap.width();
      sun = FitShadowView(fit);
    }

    DrawListInput input{Frustum(view.viewProjection), std::nullopt, engine.time().GameTime(),
                        nullptr};
    if (shadows) input.shadow = Frustum(sun.viewProjection);
    if (const auto* assets = engine.Find<RenderAssets>())
      input.defaultMaterial = &assets->DefaultMaterial();
    // Has to precede the uploads and both passes: it produces the matrices, instances and batches
    // they read, and the mesh entries MeshAt builds from.
    m_drawList.Build(scene, input);
    m_stats.instances = static_cast<int>(m_drawList.instances().size());
    m_stats.shadowInstances = static_cast<int>(m_drawList.shadowInstances().size());
    m_stats.culled = m_drawList.culled();

    UploadParts();
    UploadInstances();
    m_parts.Bind(shaders::kPartsUnit);

    if (shadows) {
      ShadowPass(sun.viewProjection);
      // Back to the caller's target before the clear below, which would otherwise hit the shadow
      // map's framebuffer.
      gl::BindFramebuffer(target);
      gl::SetViewport(0, 0, widthPx, heightPx);
    }

    gl::Clear(camera->background);
    gl::SetDepth(gl::DepthTest::Less, true);
    gl::SetBackFaceCulling(true);
    gl::SetBlend(gl::Blend::Off);
    m_worldProgram.Use();
    gl::GlProgram::Set(m_world.viewProjection, view.viewProjection);
    gl::GlProgram::Set(m_world.shadowMatrix, kClipToTexture * sun.viewProjection);
    // Scales with the texel: at 0.04 metres a texel, 1.5 texels move the lookup 0.06 metres off
    // the surface.
    gl::GlProgram::Set(m_world.normalOffset, sun.texelSize * kNormalOffsetTexels);
    gl::GlProgram::Set(m_world.albedo, shaders::kAlbedoUnit);
    gl::GlProgram::Set(m_world.shadowMap, shaders::kShadowUnit);
    gl::GlProgram::Set(m_world.parts, shaders::kPartsUnit);
    gl::GlProgram::Set(m_world.shadowTexel,
                       shadows ? 1.0f / static_cast<float>(m_shadowMap.width()) : 0.0f);
    gl::GlProgram::Set(m_world.shadowsOn, shadows ? 1.0f : 0.0f);
    gl::GlProgram::Set(m_world.sunDirection, Normalized(light.sunDirection));
    gl::GlProgram::Set(m_world.sunLight, Rgb(light.sunColour) * light.sunIntensity);
    gl::GlProgram::Set(m_world.skyAmbient, Rgb(light.skyAmbient));
    gl::GlProgram::Set(m_world.groundAmbient, Rgb(light.groundAmbient));
    gl::GlProgram::Set(m_world.fogColour, Rgb(light.fogColour));
    gl::GlProgram::Set(m_world.fogRange, Vec2(light.fogStart, light.fogEnd));
    gl::GlProgram::Set(m_world.cameraPosition, pose.position);
    // Something complete sits on the shadow unit even without shadows; the shader then
    // never reads it.
    (shadows ? m_shadowMap : m_white).Bind(shaders::kShadowUnit);
    // Offset 0, as the camera's instances lead the shared buffer.
    DrawBatches(m_drawList.batches(), 0, true);

    // Billboards come after the solid meshes, since they blend over the colours already drawn and
    // test against their depth.
    BuildBillboards(scene, pose, engine.time().GameTime(), m_billboards);
    // Quads past the limit are dropped from the end, so additive ones go first. Of 17000 quads
    // with 16500 alpha, 16000 remain, and the split is capped to match, leaving no additive draw.
    const int quads = std::min(m_billboards.QuadCount(), kMaxQuads);
    m_stats.billboards = quads;
    if (quads > 0)
      BillboardPass(view.viewProjection, quads, std::min(m_billboards.alphaQuads, quads));
  }

  // The state promised in the header, for the pass after this one.
  gl::SetBlend(gl::Blend::Off);
  // Depth writes go back on after the billboards turned them off: a GL clear skips depth while
  // they are off, and the next frame clears before it sets its depth state.
  gl::SetDepth(gl::DepthTest::Off, true);
  gl::SetBackFaceCulling(false);
  gl::SetPolygonOffset(false);
  gl::SetColorWrite(true);
  gl::UnbindAll(shaders::kUnitCount);
  gl::BindFramebuffer(target);
  gl::SetViewport(0, 0, widthPx, heightPx);
  m_stats.cpuMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace rb
