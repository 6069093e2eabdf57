// Model::Load and Model::FromGlb: binary glTF through tinygltf, converted to engine space.
// glTF is right-handed (+Y up, models face +Z, their right at -X); the engine is left-handed
// with the right at +X. Mirroring X maps one onto the other with the model still facing +Z,
// and ToEngine below is the only place that does it.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <iterator>
#include <stdexcept>
#include <system_error>

// The one translation unit holding tinygltf's implementation. Model textures are not used
// (materials carry the game's textures), so tinygltf decodes and writes no images.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include "platform/render/Model.h"

namespace rb {

namespace {

// Bigger than any model a phone game should ship; a guard against reading a wrong file whole.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;
constexpr int kModeTriangles = 4;

// A fault in the file's content; the loader stops at the first.
struct Fault {
  std::string what;
};
// Throws out of whatever depth the reader has reached; FromGlb catches it and turns it into the
// error line. Being noreturn, it lets a function such as Component end in a Fail without returning
// a value.
[[noreturn]] void Fail(std::string what) { throw Fault{std::move(what)}; }

// ---- The one conversion from glTF space to engine space: mirror X. ----
namespace ToEngine {
Vec3 Point(Vec3 v) { return {-v.x, v.y, v.z}; }
// A rotation conjugated by the mirror: axis (x, y, z) becomes (-x, y, z) and, since a mirror
// reverses handedness, the angle flips: (x, y, z, w) -> (x, -y, -z, w).
Quat Rotation(Quat q) { return glm::normalize(Quat(q.w, q.x, -q.y, -q.z)); }
// Scales are along the node's own axes, which the mirror maps onto themselves.
Vec3 Scale(Vec3 s) { return s; }
// Mirroring turns counter-clockwise triangles clockwise seen from the same (mirrored) side.
void Winding(std::vector<std::uint32_t>& indices) {
  // Swapping the last two corners reverses a triangle and keeps its first vertex: (0, 1, 2)
  // becomes (0, 2, 1).
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
}
}  // namespace ToEngine

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// tinygltf's messages run over several lines; an error line stays one line.
std::string OneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // Runs after the trailing line breaks are cut, so the message does not end in a stray semicolon.
  std::replace(text.begin(), text.end(), '\n', ';');
  std::replace(text.begin(), text.end(), '\r', ' ');
  return text;
}

// Embedded images are skipped: the engine's look comes from material colours.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
  // Returning true reports the image as handled; false would make tinygltf fail a model merely for
  // embedding a picture.
  return true;
}

// Converts one parsed glTF document into a Model, checking the indices it follows and failing on
// the first bad one. It serves a single Read, which moves the node list out. The tinygltf model is
// held by reference and must outlive the reader, but the finished Model keeps nothing of it.
class GlbReader {
 public:
  explicit GlbReader(const tinygltf::Model& gltf) : m_gltf(gltf) {}

  std::unique_ptr<Model> Read(std::string name) {
    // Nodes go first because ReadClip translates its target nodes through m_newIndex, which
    // ReadNodes fills.
    ReadNodes();
    std::vector<Model::Mesh> meshes;
    // Meshes keep their file order, so the mesh index stored in a node stays valid without
    // remapping.
    for (std::size_t i = 0; i < m_gltf.meshes.size(); ++i) meshes.push_back(ReadMesh(i));
    std::vector<Model::Clip> clips;
    for (std::size_t i = 0; i < m_gltf.animations.size(); ++i) clips.push_back(ReadClip(i));
    return std::make_unique<Model>(std::move(name), std::move(m_nodes), std::move(meshes),
                                   std::move(clips));
  }

 private:
  // Reads `components` floats per element of accessor `index` (floats, or normalized
  // integers as glTF allows for colours, UVs and rotations).
  std::vector<float> Floats(int index, int components, const std::string& what) const {
    // Returns the elements flattened into one array, so callers index it as element * components +
    // component; with three components, element 2's second value is at 7.
    const tinygltf::Accessor& a = Accessor(index, what);
    // Checked before reading, because Component steps through as many values as the caller asked
    // for, not as many as the accessor declares.
    if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type)) != components)
      Fail(what + " has " + std::to_string(tinygltf::GetNumComponentsInType(a.type)) +
           " components per element, expected " + std::to_string(components));
    const bool isFloat = a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT;
    // Plain integers are refused because Component would scale them down to 0..1 or -1..1 as if
    // they were normalized.
    if (!isFloat && !a.normalized) Fail(what + " must be floats or normalized integers");
    std::vector<float> out(a.count * static_cast<std::size_t>(components));
    ForEachElement(a, what, [&](const unsigned char* p, std::size_t element) {
      for (int c = 0; c < components; ++c)
        out[element * components + c] = Component(p, a.componentType, c);
    });
    // One NaN or infinity here would spread into bounds, normals or poses, so it is stopped at the
    // source for all float data.
    for (float f : out)
      if (!std::isfinite(f)) Fail(what + " holds a value that is not a finite number");
    return out;
  }

  std::vector<std::uint32_t> Indices(int index, std::size_t vertexCount,
                                     const std::string& what) const {
    const tinygltf::Accessor& a = Accessor(index, what);
    if (a.type != TINYGLTF_TYPE_SCALAR) Fail(what + " must be scalars");
    const int t = a.componentType;
    // glTF allows indices in these three widths; all are widened to 32 bits so that MeshData needs
    // only one index type.
    if (t != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && t != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        t != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
      Fail(what + " must be unsigned integers");
    std::vector<std::uint32_t> out(a.count);
    ForEachElement(a, what, [&](const unsigned char* p, std::size_t element) {
      std::uint32_t v = 0;
      if (t == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
        v = *p;
      } else if (t == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
        std::uint16_t s;
        // Copied with memcpy because p points into raw bytes and need not be aligned for a wider
        // integer.
        std::memcpy(&s, p, 2);
        v = s;
      } else {
        std::memcpy(&v, p, 4);
      }
      // Establishes the MeshData rule that each index is below the vertex count. ComputeNormals
      // relies on it when it indexes positions and normals unchecked.
      if (v >= vertexCount)
        Fail(what + " refers to vertex " + std::to_string(v) + " of " +
             std::to_string(vertexCount));
      out[element] = v;
    });
    return out;
  }

  // The common entry for accessor lookups: it checks the index and returns a reference into the
  // tinygltf model. The caller's text in what begins the message, so the error names the mesh or
  // channel concerned.
  const tinygltf::Accessor& Accessor(int index, const std::string& what) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_gltf.accessors.size())
      Fail(what + " names accessor " + std::to_string(index) + ", which does not exist");
    const tinygltf::Accessor& a = m_gltf.accessors[static_cast<std::size_t>(index)];
    // A sparse accessor patches some elements from a second place; reading only its base data
    // would give wrong values without notice.
    if (a.sparse.isSparse) Fail(what + " uses a sparse accessor, which is not supported");
    return a;
  }

  // Calls fn(pointer, element index) for each element, after following accessor to buffer view to
  // buffer and checking the whole range once. The callbacks can therefore read their element
  // without bounds checks of their own.
  template <class Fn>
  void ForEachElement(const tinygltf::Accessor& a, const std::string& what, Fn&& fn) const {
    // An empty accessor ends here without needing a buffer view; it also keeps count - 1 below
    // from wrapping around.
    if (a.count == 0) return;
    if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= m_gltf.bufferViews.size())
      Fail(what + " has no buffer view");
    const tinygltf::BufferView& view = m_gltf.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= m_gltf.buffers.size())
      Fail(what + " has no buffer");
    const std::vector<unsigned char>& data =
        m_gltf.buffers[static_cast<std::size_t>(view.buffer)].data;
    // ByteStride gives the view's stride for interleaved data, the packed element size when the
    // view sets none, and -1 for an invalid layout.
    const int stride = a.ByteStride(view);
    const int elementBytes =
        tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType)) *
        tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    if (stride <= 0 || elementBytes <= 0) Fail(what + " has an invalid layout");
    // 64-bit sums so a huge offset or count cannot wrap past the bounds check.
    const std::uint64_t start = static_cast<std::uint64_t>(view.byteOffset) + a.byteOffset;
    // The last element needs only its own bytes, not a full stride: start 100, stride 16, three
    // elements of 12 bytes end at 100 + 32 + 12 = 144.
    const std::uint64_t last =
        start + static_cast<std::uint64_t>(stride) * (a.count - 1) + elementBytes;
    // The range must fit both the view's declared length and the bytes really present, since the
    // two can disagree in a damaged file.
    if (last > static_cast<std::uint64_t>(view.byteOffset) + view.byteLength || last > data.size())
      Fail(what + " reaches past the end of its buffer");
    for (std::size_t i = 0; i < a.count; ++i)
      fn(data.data() + start + static_cast<std::uint64_t>(stride) * i, i);
  }

  // Reads value c of the element at p and maps integers to the glTF normalized range: 0..1 for
  // unsigned types, -1..1 for signed ones.
  static float Component(const unsigned char* p, int type, int c) {
    switch (type) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        std::memcpy(&f, p + 4 * c, 4);
        return f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return p[c] / 255.0f;
      case TINYGLTF_COMPONENT_TYPE_BYTE:
        // Signed bytes reach -128, and -128 / 127 is slightly below -1, hence the clamp. The
        // 16-bit case below does the same for -32768.
        return std::max(static_cast<signed char>(p[c]) / 127.0f, -1.0f);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t s;
        std::memcpy(&s, p + 2 * c, 2);
        return s / 65535.0f;
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        std::int16_t s;
        std::memcpy(&s, p + 2 * c, 2);
        return std::max(s / 32767.0f, -1.0f);
      }
      default: Fail("accessor component type " + std::to_string(type) + " is not supported");
    }
  }

  // tinygltf leaves a vector empty when the file omits the property, so the fallback supplies the
  // glTF default.
  static Vec3 Vec3Of(const std::vector<double>& v, Vec3 fallback) {
    return v.size() == 3 ? Vec3(v[0], v[1], v[2]) : fallback;
  }

  // Nodes in an order where parents come first (depth-first from each root, in file order),
  // so posing can walk the list once. Every index referring to a node is remapped.
  void ReadNodes() {
    const std::size_t count = m_gltf.nodes.size();
    // glTF lists only children, so the parent links are derived here; -1 marks a node that no
    // other node claims, which is a root.
    std::vector<int> parentOf(count, -1);
    for (std::size_t i = 0; i < count; ++i) {
      for (int child : m_gltf.nodes[i].children) {
        if (child < 0 || static_cast<std::size_t>(child) >= count)
          Fail("node " + std::to_string(i) + " has child " + std::to_string(child) +
               ", which does not exist");
        // The cycle check below would catch this as well, but could not name the node.
        if (static_cast<std::size_t>(child) == i)
          Fail("node " + std::to_string(i) + " is its own child");
        // Also catches a child listed twice by the same parent. With at most one parent each, the
        // walk below visits no node twice.
        if (parentOf[static_cast<std::size_t>(child)] >= 0)
          Fail("node " + std::to_string(child) + " has more than one parent");
        parentOf[static_cast<std::size_t>(child)] = static_cast<int>(i);
      }
    }
    // Filled during the walk: if file node 4 is the first root, m_newIndex[4] is 0.
    m_newIndex.assign(count, -1);
    std::vector<int> order;
    for (std::size_t i = 0; i < count; ++i) {
      if (parentOf[i] >= 0) continue;
      std::vector<int> stack{static_cast<int>(i)};
      while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        // A node gets its number when popped, before its children are even pushed, so a parent's
        // index is lower than its children's.
        m_newIndex[static_cast<std::size_t>(n)] = static_cast<int>(order.size());
        order.push_back(n);
        const auto& children = m_gltf.nodes[static_cast<std::size_t>(n)].children;
        // Pushed in reverse because the stack returns the last one first: for children 3 and 5, 5
        // goes in before 3, and 3 with its whole subtree is visited first.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
      }
    }
    // In a cycle each node has a parent, so none of them is a root and the walk never reaches
    // them. Two nodes that are each other's child leave order two entries short.
    if (order.size() != count) Fail("the node hierarchy has a cycle");

    // From here on, old is an index into the file's nodes, while the position in m_nodes is the
    // new index; links between nodes must use the new one.
    for (int old : order) {
      const tinygltf::Node& g = m_gltf.nodes[static_cast<std::size_t>(old)];
      Model::Node n;
      n.name = g.name;
      const int parent = parentOf[static_cast<std::size_t>(old)];
      n.parent = parent < 0 ? -1 : m_newIndex[static_cast<std::size_t>(parent)];
      if (g.mesh >= static_cast<int>(m_gltf.meshes.size()))
        Fail("node " + Quoted(g.name) + " names mesh " + std::to_string(g.mesh) +
             ", which does not exist");
      n.mesh = g.mesh < 0 ? -1 : g.mesh;
      // Identity values, kept for whatever the node does not specify.
      Vec3 t(0), s(1);
      Quat r(1, 0, 0, 0);
      if (g.matrix.size() == 16) {
        // glTF requires node matrices to be translation * rotation * scale.
        Mat4 m;
        // Both glTF and glm store matrices by column, so elements 12 to 14 land in m[3] as the
        // translation.
        for (int c = 0; c < 4; ++c)
          for (int row = 0; row < 4; ++row) m[c][row] = static_cast<float>(g.matrix[c * 4 + row]);
        t = Vec3(m[3]);
        // The length of each axis column is that axis's scale. Lengths carry no sign, so a
        // mirrored axis shows up only in the determinant below.
        s = Vec3(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
        // Such an axis has no direction left, and dividing by its length would put NaN into the
        // rotation.
        if (s.x <= 0 || s.y <= 0 || s.z <= 0)
          Fail("node " + Quoted(g.name) + " has a matrix with a zero scale");
        glm::mat3 basis(Vec3(m[0]) / s.x, Vec3(m[1]) / s.y, Vec3(m[2]) / s.z);
        if (glm::determinant(basis) < 0) {  // a mirroring matrix: fold the mirror into the scale
          // Negating both the scale and the column leaves their product unchanged, but makes the
          // basis a pure rotation, which quat_cast requires.
          s.x = -s.x;
          basis[0] = -basis[0];
        }
        r = glm::normalize(glm::quat_cast(basis));
      } else {
        t = Vec3Of(g.translation, t);
        s = Vec3Of(g.scale, s);
        // glTF stores a rotation as x, y, z, w while Quat takes w first, so the file's identity
        // (0, 0, 0, 1) becomes Quat(1, 0, 0, 0).
        if (g.rotation.size() == 4)
          r = Quat(static_cast<float>(g.rotation[3]), static_cast<float>(g.rotation[0]),
                   static_cast<float>(g.rotation[1]), static_cast<float>(g.rotation[2]));
      }
      // Both forms of node transform meet here as translation, rotation and scale in glTF space,
      // so the conversion happens exactly once.
      n.translation = ToEngine::Point(t);
      n.rotation = ToEngine::Rotation(r);
      n.scale = ToEngine::Scale(s);
      m_nodes.push_back(std::move(n));
    }
    // Child lists are rebuilt from the parent links, so the two directions agree and use new
    // indices. Going up in index order reproduces the file's child order, because the walk
    // numbered siblings that way.
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
      if (m_nodes[i].parent >= 0)
        m_nodes[static_cast<std::size_t>(m_nodes[i].parent)].children.push_back(
            static_cast<int>(i));
  }

  Model::Mesh ReadMesh(std::size_t index) {
    const tinygltf::Mesh& g = m_gltf.meshes[index];
    Model::Mesh mesh;
    mesh.name = g.name;
    for (std::size_t p = 0; p < g.primitives.size(); ++p) {
      const std::string what = "mesh " + Quoted(g.name) + " primitive " + std::to_string(p);
      mesh.primitives.push_back(ReadPrimitive(g.primitives[p], what));
    }
    return mesh;
  }

  // Builds one triangle list with its colours. The steps depend on each other: positions set the
  // vertex count the other data is checked against, and the indices must be complete and rewound
  // before normals are computed.
  Model::Primitive ReadPrimitive(const tinygltf::Primitive& g, const std::string& what) {
    // A mode of -1 is tinygltf's unset value; glTF treats an omitted mode as triangles.
    if (g.mode != kModeTriangles && g.mode != -1)
      Fail(what + " draws mode " + std::to_string(g.mode) + "; only triangle lists are supported");
    // Returns the accessor index, or -1 for an absent attribute, so optional attributes can be
    // tested with >= 0.
    auto attribute = [&](const char* name) {
      auto it = g.attributes.find(name);
      return it == g.attributes.end() ? -1 : it->second;
    };
    const int positionIndex = attribute("POSITION");
    if (positionIndex < 0) Fail(what + " has no POSITION");

    Model::Primitive out;
    MeshData& mesh = out.geometry;
    const std::vector<float> positions = Floats(positionIndex, 3, what + " POSITION");
    const std::size_t vertexCount = positions.size() / 3;
    for (std::size_t i = 0; i < vertexCount; ++i)
      mesh.positions.push_back(
          ToEngine::Point({positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]}));
    if (const int normalIndex = attribute("NORMAL"); normalIndex >= 0) {
      const std::vector<float> normals = Floats(normalIndex, 3, what + " NORMAL");
      // One index addresses positions, normals and UVs alike, so their counts must match.
      if (normals.size() != positions.size()) Fail(what + " has a NORMAL count unlike POSITION's");
      // Normals can use the same mirror as points, because a mirror is its own inverse transpose.
      // Normalizing also evens out rounding from normalized integer data.
      for (std::size_t i = 0; i < vertexCount; ++i)
        mesh.normals.push_back(glm::normalize(
            ToEngine::Point({normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]})));
    }
    if (const int uvIndex = attribute("TEXCOORD_0"); uvIndex >= 0) {
      const std::vector<float> uvs = Floats(uvIndex, 2, what + " TEXCOORD_0");
      if (uvs.size() / 2 != vertexCount) Fail(what + " has a TEXCOORD_0 count unlike POSITION's");
      for (std::size_t i = 0; i < vertexCount; ++i)
        mesh.uvs.push_back({uvs[2 * i], uvs[2 * i + 1]});
    }
    // Without indices glTF takes the vertices in threes as they come, so six vertices get indices
    // 0 to 5 and form two triangles.
    if (g.indices >= 0) {
      mesh.indices = Indices(g.indices, vertexCount, what + " indices");
    } else {
      for (std::uint32_t i = 0; i < vertexCount; ++i) mesh.indices.push_back(i);
    }
    // Checked before rewinding, since Winding and ComputeNormals both skip an incomplete last
    // triangle.
    if (mesh.indices.size() % 3 != 0)
      Fail(what + " has an index count that is not a multiple of 3");
    // Must come before ComputeNormals: with the file's winding on mirrored points, the cross
    // products would point into the surface.
    ToEngine::Winding(mesh.indices);
    if (mesh.normals.empty()) ComputeNormals(mesh);
    mesh.ComputeBounds();

    // A primitive without a material keeps the defaults of Model::Primitive, such as shininess
    // 0.5.
    if (g.material >= 0) {
      if (static_cast<std::size_t>(g.material) >= m_gltf.materials.size())
        Fail(what + " names material " + std::to_string(g.material) + ", which does not exist");
      const tinygltf::Material& m = m_gltf.materials[static_cast<std::size_t>(g.material)];
      const auto& base = m.pbrMetallicRoughness.baseColorFactor;
      if (base.size() == 4)
        out.baseColor = {static_cast<float>(base[0]), static_cast<float>(base[1]),
                         static_cast<float>(base[2]), static_cast<float>(base[3])};
      if (m.emissiveFactor.size() == 3)
        out.emissive = {static_cast<float>(m.emissiveFactor[0]),
                        static_cast<float>(m.emissiveFactor[1]),
                        static_cast<float>(m.emissiveFactor[2]), 1};
      // Roughness runs the other way: 0.8 becomes shininess 0.2. The clamp keeps the result in
      // 0..1 when the file's value lies outside it.
      out.shininess =
          1.0f - std::clamp(static_cast<float>(m.pbrMetallicRoughness.roughnessFactor), 0.0f, 1.0f);
      out.metallic =
          std::clamp(static_cast<float>(m.pbrMetallicRoughness.metallicFactor), 0.0f, 1.0f);
    }
    return out;
  }

  // glTF leaves normals out for flat shading; area-weighted face normals per vertex come close
  // enough for the few meshes written that way. Runs on engine-space (clockwise) triangles.
  static void ComputeNormals(MeshData& mesh) {
    // Each vertex starts at zero and sums the normals of the triangles that use it.
    mesh.normals.assign(mesh.positions.size(), Vec3(0));
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const Vec3& a = mesh.positions[mesh.indices[i]];
      const Vec3& b = mesh.positions[mesh.indices[i + 1]];
      const Vec3& c = mesh.positions[mesh.indices[i + 2]];
      // The winding flip above makes cross(b - a, c - a) of an engine triangle point outward,
      // as it did for the glTF triangle before the mirror.
      const Vec3 n = glm::cross(b - a, c - a);
      // The cross product is left at its full length, twice the triangle's area, which is what
      // gives larger triangles more weight.
      for (std::size_t k = 0; k < 3; ++k) mesh.normals[mesh.indices[i + k]] += n;
    }
    // A vertex used by no triangle, or only by ones without area, has a zero sum; normalizing that
    // would give NaN, so it points up instead.
    for (Vec3& n : mesh.normals) n = glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
  }

  // Reads one animation, converting its keys with the same mirror as the nodes so that they
  // replace rest-pose values directly.
  Model::Clip ReadClip(std::size_t index) {
    const tinygltf::Animation& g = m_gltf.animations[index];
    Model::Clip clip;
    clip.name = g.name;
    for (std::size_t c = 0; c < g.channels.size(); ++c) {
      const tinygltf::AnimationChannel& gc = g.channels[c];
      const std::string what = "animation " + Quoted(g.name) + " channel " + std::to_string(c);
      // Skipped before any other check, so the channel also leaves the clip's duration unaffected.
      if (gc.target_path == "weights") continue;  // morph targets: nothing here to move
      Model::Channel channel;
      if (gc.target_path == "translation")
        channel.path = Model::Path::Translation;
      else if (gc.target_path == "rotation")
        channel.path = Model::Path::Rotation;
      else if (gc.target_path == "scale")
        channel.path = Model::Path::Scale;
      else
        Fail(what + " animates unknown path " + Quoted(gc.target_path));
      if (gc.target_node < 0 || static_cast<std::size_t>(gc.target_node) >= m_newIndex.size())
        Fail(what + " targets node " + std::to_string(gc.target_node) + ", which does not exist");
      // The file's node number means nothing after the reordering; the channel must name the node
      // by its place in m_nodes.
      channel.node = m_newIndex[static_cast<std::size_t>(gc.target_node)];
      if (gc.sampler < 0 || static_cast<std::size_t>(gc.sampler) >= g.samplers.size())
        Fail(what + " names sampler " + std::to_string(gc.sampler) + ", which does not exist");
      const tinygltf::AnimationSampler& s = g.samplers[static_cast<std::size_t>(gc.sampler)];
      // Cubic splines keep only their key values (in, value, out per key): the game's clips
      // are linear, and a clip authored otherwise still plays close to its intent.
      const bool cubic = s.interpolation == "CUBICSPLINE";
      if (s.interpolation == "STEP")
        channel.interpolation = Model::Interpolation::Step;
      else if (s.interpolation == "LINEAR" || s.interpolation.empty() || cubic)
        channel.interpolation = Model::Interpolation::Linear;
      else
        Fail(what + " has unknown interpolation " + Quoted(s.interpolation));

      channel.times = Floats(s.input, 1, what + " key times");
      // Equal neighbouring times pass; only a step backwards is refused.
      for (std::size_t k = 1; k < channel.times.size(); ++k)
        if (channel.times[k] < channel.times[k - 1]) Fail(what + " key times are not ascending");
      const int width = channel.path == Model::Path::Rotation ? 4 : 3;
      const std::vector<float> values = Floats(s.output, width, what + " key values");
      const std::size_t perKey = cubic ? 3 : 1;
      // For a cubic rotation with two keys the sampler must hold 2 * 3 * 4 = 24 floats. This check
      // is what lets the loop below step through values by pointer.
      if (values.size() != channel.times.size() * perKey * width)
        Fail(what + " has " + std::to_string(values.size() / width) + " values for " +
             std::to_string(channel.times.size()) + " key times");
      for (std::size_t k = 0; k < channel.times.size(); ++k) {
        // Points at the key's value, skipping the incoming tangent of a cubic key: for key 1 of a
        // cubic translation the offset is (1 * 3 + 1) * 3 = 12.
        const float* v = values.data() + (k * perKey + (cubic ? 1 : 0)) * width;
        if (channel.path == Model::Path::Rotation)
          channel.rotations.push_back(ToEngine::Rotation(Quat(v[3], v[0], v[1], v[2])));
        else if (channel.path == Model::Path::Translation)
          channel.vectors.push_back(ToEngine::Point({v[0], v[1], v[2]}));
        else
          channel.vectors.push_back(ToEngine::Scale({v[0], v[1], v[2]}));
      }
      // Times are ascending, so the last is the channel's latest; the clip lasts as long as its
      // longest channel.
      if (!channel.times.empty()) clip.duration = std::max(clip.duration, channel.times.back());
      clip.channels.push_back(std::move(channel));
    }
    return clip;
  }

  const tinygltf::Model& m_gltf;
  std::vector<Model::Node> m_nodes;
  std::vector<int> m_newIndex;  // file node index -> index in m_nodes
};

}  // namespace

// Reads the whole file into memory and leaves the parsing to FromGlb, so files and in-memory
// models go through the same checks.
std::unique_ptr<Model> Model::Load(const std::filesystem::path& file, std::string name,
                                   std::string& error) {
  const std::string source = file.string();
  std::error_code ec;
  // The error_code overload reports a missing or unreadable file through ec instead of throwing.
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = source + ": cannot read: " + ec.message();
    return nullptr;
  }
  // Tested before the file is opened, so an oversized one is never loaded.
  if (size > kMaxFileBytes) {
    error = source + ": file too large (" + std::to_string(size) + " bytes)";
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  // A file that could not be opened leaves the stream failed but not at its end, and is reported
  // here.
  if (!in.good() && !in.eof()) {
    error = source + ": read error";
    return nullptr;
  }
  return FromGlb(bytes, std::move(name), source, error);
}

std::unique_ptr<Model> Model::FromGlb(const std::vector<unsigned char>& bytes, std::string name,
                                      const std::string& source, std::string& error) {
  // A .glb begins with a 12-byte header whose first four bytes are the magic "glTF". The size test
  // comes first so the comparison has bytes to read.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "glTF", 4) != 0) {
    error = source + ": not a binary glTF (.glb) file";
    return nullptr;
  }
  tinygltf::TinyGLTF loader;
  tinygltf::Model gltf;
  // Must be set before parsing, since tinygltf calls the image loader while it reads the document.
  loader.SetImageLoader(&SkipImage, nullptr);
  std::string err, warn;
  // Warnings are collected in warn but not passed on; only a failed parse produces an error line.
  if (!loader.LoadBinaryFromMemory(&gltf, &err, &warn, bytes.data(),
                                   static_cast<unsigned int>(bytes.size()))) {
    error =
        source + ": " + (err.empty() ? std::string("cannot parse the glTF data") : OneLine(err));
    return nullptr;
  }
  try {
    // The parsed document lives until this function returns, long enough for the reader's
    // reference to it. On a Fault the partly built data is released during unwinding and the
    // caller gets nullptr.
    return GlbReader(gltf).Read(std::move(name));
  } catch (const Fault& fault) {
    error = source + ": " + fault.what;
    return nullptr;
  }
}

}  // namespace rb
