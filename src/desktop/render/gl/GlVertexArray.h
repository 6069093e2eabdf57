#pragma once

#include <cstddef>

namespace rb::gl {

/// A vertex array object: which buffers feed which shader inputs. Set up once per mesh;
/// per-instance inputs are re-pointed per batch with PointFloats. Move-only.
class GlVertexArray {
 public:
  GlVertexArray() = default;
  ~GlVertexArray() { Release(); }
  GlVertexArray(GlVertexArray&& other) noexcept;
  GlVertexArray& operator=(GlVertexArray&& other) noexcept;
  GlVertexArray(const GlVertexArray&) = delete;
  GlVertexArray& operator=(const GlVertexArray&) = delete;

  void Create();
  void Release();
  bool valid() const { return m_id != 0; }
  void Bind() const;
  static void Unbind();

  /// While this array is bound: shader input `location` reads `components` floats every
  /// `strideBytes` from `offsetBytes` into the bound vertex buffer; `divisor` 1 advances it
  /// once per instance instead of per vertex.
  static void PointFloats(int location, int components, std::size_t strideBytes,
                          std::size_t offsetBytes, int divisor = 0);

 private:
  unsigned m_id = 0;
};

}  // namespace rb::gl
