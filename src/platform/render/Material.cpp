/*
 * Turns a JSON material document into a Material, or into nullptr with a one-line error. Load
 * reads the file and hands the document to FromJson, which walks the keys and overwrites the
 * defaults of a fresh Material. A bad value is thrown as a Fault through Fail and caught in
 * FromJson, so the half-filled material is destroyed and the caller sees only the error text.
 */
#include "platform/render/Material.h"

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/json/JsonFile.h"
#include "platform/render/Texture.h"

namespace rb {

using nlohmann::json;

namespace {

// A fault at one place in the document; the reader stops at the first.
struct Fault {
  // JSON pointer of the faulty value; empty means the document as a whole, and FromJson then
  // leaves the pointer out of the message.
  std::string pointer;
  std::string problem;
};
[[noreturn]] void Fail(std::string pointer, std::string problem) {
  throw Fault{std::move(pointer), std::move(problem)};
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Returns 0..15, or -1 for a character that is no hex digit. The cast to unsigned char is needed
// because std::tolower is undefined for negative char values.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return l >= 'a' && l <= 'f' ? l - 'a' + 10 : -1;
}

// "#rrggbb" or "#rrggbbaa".
bool ParseHex(const std::string& text, Color& out) {
  // The length is checked first, so text[0] exists and the loop below can read its digits in
  // pairs.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  // Alpha starts at 1, so a six-digit colour comes out opaque.
  float channel[4] = {1, 1, 1, 1};
  for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    // Two digits make one byte: "6a" is 6 * 16 + 10 = 106, which becomes about 0.416.
    channel[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {channel[0], channel[1], channel[2], channel[3]};
  return true;
}

Color ReadColour(const json& j, const std::string& at) {
  constexpr const char* kShape = "must be \"#rrggbb\", \"#rrggbbaa\", [r, g, b] or [r, g, b, a]";
  Color c;
  if (j.is_string()) {
    if (!ParseHex(j.get<std::string>(), c)) Fail(at, kShape);
    return c;
  }
  // Anything but a string must be an array of three or four elements, which also keeps the index
  // into v in range.
  if (!j.is_array() || j.size() < 3 || j.size() > 4) Fail(at, kShape);
  float v[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < j.size(); ++i) {
    // Channels are 0..1; 0..255 values are the usual slip and would all clip to white.
    if (!j[i].is_number() || !(j[i].get<double>() >= 0 && j[i].get<double>() <= 1))
      Fail(at + "/" + std::to_string(i), "colour channels must be numbers from 0 to 1");
    v[i] = j[i].get<float>();
  }
  return {v[0], v[1], v[2], v[3]};
}

}  // namespace

Material::Material(std::string name, Color baseColor, float shininess, Color emissive,
                   const Texture* texture)
    : m_name(std::move(name)),
      m_baseColor(baseColor),
      m_shininess(shininess),
      m_emissive(emissive),
      m_texture(texture) {}

std::unique_ptr<Material> Material::Load(const std::filesystem::path& file, std::string name,
                                         const TextureFinder& findTexture, std::string& error) {
  std::optional<json> document = ReadJsonFile(file, error);
  if (!document) return nullptr;
  return FromJson(*document, std::move(name), file.string(), findTexture, error);
}

std::unique_ptr<Material> Material::FromJson(const json& document, std::string name,
                                             const std::string& source,
                                             const TextureFinder& findTexture, std::string& error) {
  // Starts from the member defaults, so a key the document omits keeps its default and an empty
  // object is a valid white material.
  auto material = std::make_unique<Material>();
  material->m_name = std::move(name);
  try {
    if (!document.is_object())
      Fail("", std::string("a material must be an object, not ") + document.type_name());
    for (const auto& [key, value] : document.items()) {
      const std::string at = JsonPointerChild("", key);
      if (key == "baseColor") {
        material->m_baseColor = ReadColour(value, at);
      } else if (key == "emissive") {
        material->m_emissive = ReadColour(value, at);
      } else if (key == "shininess") {
        if (!value.is_number() || !(value.get<double>() >= 0 && value.get<double>() <= 1))
          Fail(at, "\"shininess\" must be a number from 0 (matte) to 1 (glossy)");
        material->m_shininess = value.get<float>();
      } else if (key == "texture") {
        if (!value.is_string() || value.get_ref<const std::string&>().empty())
          Fail(at, "\"texture\" must be a PNG file name under assets/textures/");
        std::string textureError;
        // The material stores only the pointer, so the texture has to outlive it. An empty finder
        // counts as a texture that was not found.
        material->m_texture =
            findTexture ? findTexture(value.get<std::string>(), textureError) : nullptr;
        // The finder's own message wins when it gave one; otherwise a plain "not found" is
        // reported.
        if (!material->m_texture)
          Fail(at, textureError.empty()
                       ? "texture " + Quoted(value.get<std::string>()) + " not found"
                       : textureError);
      } else {
        Fail(at, "unknown key " + Quoted(key) +
                     " (known: \"baseColor\", \"emissive\", \"shininess\", \"texture\")");
      }
    }
  } catch (const Fault& fault) {
    // For a bad second channel the line reads: source, then "/baseColor/1", then the problem.
    error = source + ": " + (fault.pointer.empty() ? std::string() : fault.pointer + ": ") +
            fault.problem;
    return nullptr;
  }
  return material;
}

}  // namespace rb
