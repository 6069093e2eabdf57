/*
 * Assembles a glTF document as JSON beside one growing binary buffer, and joins the two into a
 * .glb on request. Triangle and Channel put their numbers into the buffer through accessors and
 * refer to them by index. Indices are array positions at the time of adding, so entries are only
 * ever appended.
 */
#include "platform/render/TinyGlb.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace rb::test {

namespace {

constexpr int kFloat = 5126;
constexpr int kUnsignedInt = 5125;

// Copies memory as it lies. glTF is little-endian, so the output is right on a little-endian host.
void Append(std::string& out, const void* data, std::size_t bytes) {
  out.append(static_cast<const char*>(data), bytes);
}
void AppendU32(std::string& out, std::uint32_t v) { Append(out, &v, 4); }
// GLB chunks must end on a 4-byte boundary: 5 bytes grow to 8, while 8 stay 8.
void Pad(std::string& s, char fill) {
  while (s.size() % 4 != 0) s.push_back(fill);
}

}  // namespace

// Child indices are not checked, so they may name nodes added later. A negative `mesh` writes no
// mesh key.
int TinyGlb::Node(const std::string& name, Vec3 translation, Quat rotation,
                  std::vector<int> children, int mesh) {
  nlohmann::json node = {{"name", name},
                         {"translation", {translation.x, translation.y, translation.z}},
                         {"rotation", {rotation.x, rotation.y, rotation.z, rotation.w}}};
  if (!children.empty()) node["children"] = children;
  if (mesh >= 0) node["mesh"] = mesh;
  m_json["nodes"].push_back(node);
  return static_cast<int>(m_json["nodes"].size()) - 1;
}

// `count` is in elements, not floats: three VEC3 are nine floats, 36 bytes. Everything stored is 4
// bytes wide, so offsets stay aligned without padding. VEC3 and SCALAR data need at least one
// element, since the bounds start from the first.
int TinyGlb::Accessor(const std::vector<float>& values, const std::string& type, int count) {
  const std::size_t offset = m_bin.size();
  Append(m_bin, values.data(), values.size() * sizeof(float));
  m_json["bufferViews"].push_back(
      {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(float)}});
  nlohmann::json accessor = {{"bufferView", m_json["bufferViews"].size() - 1},
                             {"componentType", kFloat},
                             {"count", count},
                             {"type", type}};
  if (type == "VEC3" || type == "SCALAR") {
    // POSITION needs bounds; giving them everywhere is allowed and keeps this simple.
    const int width = type == "VEC3" ? 3 : 1;
    std::vector<float> lo(values.begin(), values.begin() + width), hi = lo;
    for (std::size_t i = 0; i < values.size(); ++i) {
      // `i % width` picks the component: in VEC3 data, value 4 is the y of the second element.
      lo[i % width] = std::min(lo[i % width], values[i]);
      hi[i % width] = std::max(hi[i % width], values[i]);
    }
    accessor["min"] = lo;
    accessor["max"] = hi;
  }
  m_json["accessors"].push_back(accessor);
  return static_cast<int>(m_json["accessors"].size()) - 1;
}

int TinyGlb::IndexAccessor(const std::vector<unsigned>& indices) {
  const std::size_t offset = m_bin.size();
  for (unsigned i : indices) AppendU32(m_bin, i);
  m_json["bufferViews"].push_back(
      {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", indices.size() * 4}});
  m_json["accessors"].push_back({{"bufferView", m_json["bufferViews"].size() - 1},
                                 {"componentType", kUnsignedInt},
                                 {"count", indices.size()},
                                 {"type", "SCALAR"}});
  return static_cast<int>(m_json["accessors"].size()) - 1;
}

int TinyGlb::Triangle(const std::string& name, Vec3 a, Vec3 b, Vec3 c, Vec3 normal, Color baseColor,
                      Vec3 emissive, float roughness) {
  const int positions = Accessor({a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z}, "VEC3", 3);
  const int normals = Accessor(
      {normal.x, normal.y, normal.z, normal.x, normal.y, normal.z, normal.x, normal.y, normal.z},
      "VEC3", 3);
  const int indices = IndexAccessor({0, 1, 2});
  m_json["materials"].push_back(
      {{"pbrMetallicRoughness",
        {{"baseColorFactor", {baseColor.r, baseColor.g, baseColor.b, baseColor.a}},
         {"metallicFactor", 0.0},
         {"roughnessFactor", roughness}}},
       {"emissiveFactor", {emissive.x, emissive.y, emissive.z}}});
  // The extra pair of braces makes "primitives" an array with one object. The material was pushed
  // just above, so it is the last one.
  m_json["meshes"].push_back({{"name", name},
                              {"primitives",
                               {{{"attributes", {{"POSITION", positions}, {"NORMAL", normals}}},
                                 {"indices", indices},
                                 {"material", m_json["materials"].size() - 1}}}}});
  return static_cast<int>(m_json["meshes"].size()) - 1;
}

void TinyGlb::Clip(const std::string& name) {
  m_json["animations"].push_back({{"name", name},
                                  {"channels", nlohmann::json::array()},
                                  {"samplers", nlohmann::json::array()}});
}

void TinyGlb::Channel(int node, const std::string& path, const std::vector<float>& times,
                      const std::vector<float>& values, const std::string& interpolation) {
  // Needs an earlier Clip call. The reference stays valid because Accessor appends to other
  // arrays, not to "animations".
  nlohmann::json& clip = m_json["animations"].back();
  const int input = Accessor(times, "SCALAR", static_cast<int>(times.size()));
  const int output =
      Accessor(values, path == "rotation" ? "VEC4" : "VEC3", static_cast<int>(times.size()));
  clip["samplers"].push_back(
      {{"input", input}, {"output", output}, {"interpolation", interpolation}});
  // Each channel gets its own sampler, the one just pushed.
  clip["channels"].push_back(
      {{"sampler", clip["samplers"].size() - 1}, {"target", {{"node", node}, {"path", path}}}});
}

std::string TinyGlb::Bytes() const {
  // Works on copies, so a builder can be written out, changed and written again. With binary data
  // present, "buffers" is set here and replaces an edit made through document().
  nlohmann::json doc = m_json;
  std::string bin = m_bin;
  Pad(bin, '\0');
  if (!bin.empty()) doc["buffers"] = {{{"byteLength", m_bin.size()}}};
  std::string text = doc.dump();
  Pad(text, ' ');
  std::string out = "glTF";
  AppendU32(out, 2);
  // Total length, padding included: 400 bytes of text and 84 of binary give 12 + 8 + 400 + 8 + 84
  // = 512.
  AppendU32(out,
            static_cast<std::uint32_t>(12 + 8 + text.size() + (bin.empty() ? 0 : 8 + bin.size())));
  AppendU32(out, static_cast<std::uint32_t>(text.size()));
  out += "JSON";
  out += text;
  if (!bin.empty()) {
    AppendU32(out, static_cast<std::uint32_t>(bin.size()));
    // The length is passed because appending the literal as a C string would stop at its zero
    // byte.
    Append(out, "BIN\0", 4);
    out += bin;
  }
  return out;
}

}  // namespace rb::test
