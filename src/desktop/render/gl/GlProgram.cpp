/*
 * Compiles and links shader pairs, and sets uniforms on the result. Create takes ownership of a
 * program only once it has linked; any failure frees what was made and leaves the object empty,
 * with the reason in `error`. Use must come before Set, because the setters write to whichever
 * program is current.
 */
#include "desktop/render/gl/GlProgram.h"

#include <GLES3/gl3.h>

#include <glm/gtc/type_ptr.hpp>
#include <utility>

namespace rb::gl {

namespace {

// GL's length counts the closing null, so the string is read whole and then trimmed of nulls and
// line ends.
std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
          : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::string log(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0)
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

// Returns 0 on failure, with the shader already deleted; otherwise the caller must delete it.
GLuint Compile(GLenum stage, const char* source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
            " shader: " + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(GlProgram&& other) noexcept : m_id(std::exchange(other.m_id, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  if (this != &other) {
    Release();
    m_id = std::exchange(other.m_id, 0);
  }
  return *this;
}

bool GlProgram::Create(const char* vertexSource, const char* fragmentSource, std::string& error) {
  // The old program goes even if the new one fails, so locations looked up earlier are void either
  // way.
  Release();
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    // The vertex stage compiled but has no owner yet, so it would leak without this.
    glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // The program keeps what it linked; the stages can go now.
  glDetachShader(program, vs);
  glDetachShader(program, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = "link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return false;
  }
  m_id = program;
  return true;
}

void GlProgram::Release() {
  if (m_id) glDeleteProgram(m_id);
  m_id = 0;
}

void GlProgram::Use() const { glUseProgram(m_id); }

int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(m_id, name); }

// Also the one for samplers, whose value is a texture unit number.
void GlProgram::Set(int location, int value) { glUniform1i(location, value); }
void GlProgram::Set(int location, float value) { glUniform1f(location, value); }
void GlProgram::Set(int location, Vec2 value) { glUniform2f(location, value.x, value.y); }
void GlProgram::Set(int location, Vec3 value) { glUniform3f(location, value.x, value.y, value.z); }
void GlProgram::Set(int location, const Mat4& value) {
  // No transpose is asked for, as glm stores matrices by column, the order GL reads.
  glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace rb::gl
