#pragma once

#include <cstddef>

namespace rb::gl {

/// A vertex or index buffer. Static buffers are filled once (meshes); stream buffers are
/// refilled every frame (instances, billboards) and grow as needed. Move-only; the
/// destructor deletes it.
class GlBuffer {
 public:
  enum class Kind { Vertex, Index };

  GlBuffer() = default;
  ~GlBuffer() { Release(); }
  GlBuffer(GlBuffer&& other) noexcept;
  GlBuffer& operator=(GlBuffer&& other) noexcept;
  GlBuffer(const GlBuffer&) = delete;
  GlBuffer& operator=(const GlBuffer&) = delete;

  void Create(Kind kind);
  void Release();
  bool valid() const { return m_id != 0; }

  /// Binds it to its target (an index buffer binds into the bound vertex array).
  void Bind() const;
  /// Replaces the contents with `bytes` bytes; `stream`: rewritten each frame. Binds it.
  void Upload(const void* data, std::size_t bytes, bool stream);
  std::size_t size() const { return m_size; }

 private:
  unsigned m_id = 0;
  Kind m_kind = Kind::Vertex;
  std::size_t m_size = 0;
  std::size_t m_capacity = 0;
};

}  // namespace rb::gl
