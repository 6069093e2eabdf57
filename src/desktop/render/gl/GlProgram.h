#pragma once

#include <string>

#include "platform/math/Math.h"

namespace rb::gl {

/// A linked vertex + fragment shader program (GLSL ES 3.00). Made once at start-up; uniform
/// locations are looked up once by the owner and kept. Move-only; the destructor deletes it
/// (a current context is needed then, as for every call).
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram() { Release(); }
  GlProgram(GlProgram&& other) noexcept;
  GlProgram& operator=(GlProgram&& other) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; false with `error` holding the stage and the driver's log.
  bool Create(const char* vertexSource, const char* fragmentSource, std::string& error);
  void Release();
  bool valid() const { return m_id != 0; }

  void Use() const;
  /// -1 when the program has no such active uniform (setting -1 is a harmless no-op).
  int Uniform(const char* name) const;

  // Set on the program in use.
  static void Set(int location, int value);
  static void Set(int location, float value);
  static void Set(int location, Vec2 value);
  static void Set(int location, Vec3 value);
  static void Set(int location, const Mat4& value);

 private:
  unsigned m_id = 0;
};

}  // namespace rb::gl
