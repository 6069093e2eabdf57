/*
 * Finds the font files on disk, opens them with FreeType and answers which face has a glyph for a
 * character. Open searches the directory tree once for all files, opens the two single-face files
 * directly, then goes through the CJK collection and keeps the faces whose names match. Each face
 * sits in m_faces under its id, null when it did not open, and Covers relies on that null to
 * report no coverage. Faces and library live until the destructor.
 */
#include "desktop/text/FontSet.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <map>

#include "platform/log/Log.h"

namespace rb {
namespace {

struct FontFile {
  const char* name;
  const char* package;
};

constexpr FontFile kLatinFile{"NotoSans-Regular.ttf", "fonts-noto-core"};
constexpr FontFile kArabicFile{"NotoSansArabic-Regular.ttf", "fonts-noto-core"};
constexpr FontFile kCjkFile{"NotoSansCJK-Regular.ttc", "fonts-noto-cjk"};

// Family names of the regional faces in the collection, by face id.
const std::map<int, std::string> kCjkFamilies{{FontSet::kCjkSc, "Noto Sans CJK SC"},
                                              {FontSet::kCjkTc, "Noto Sans CJK TC"},
                                              {FontSet::kCjkJp, "Noto Sans CJK JP"},
                                              {FontSet::kCjkKr, "Noto Sans CJK KR"}};

// Indexed by face id, so the order must follow the constants in FontSet.
const std::string kNames[FontSet::kFaceCount] = {"Noto Sans",        "Noto Sans Arabic",
                                                 "Noto Sans CJK SC", "Noto Sans CJK TC",
                                                 "Noto Sans CJK JP", "Noto Sans CJK KR"};

// Every file below `root` whose name is one of `wanted`, first found wins.
std::map<std::string, std::string> FindFiles(const std::string& root,
                                             const std::vector<std::string>& wanted) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> found;
  std::error_code error;
  // The error_code overloads keep a bad root or an unreadable directory from throwing. On an error
  // the walk stops and what was found so far is returned; a root that does not exist gives an
  // empty map, and Open then reports each file as missing.
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    for (const std::string& w : wanted)
      if (name == w && !found.count(w)) found[w] = it->path().string();
  }
  return found;
}

}  // namespace

FontSet::~FontSet() {
  // Faces belong to the library, so they are closed before it is shut down.
  for (FT_Face& face : m_faces)
    if (face) FT_Done_Face(face);
  if (m_library) FT_Done_FreeType(m_library);
}

bool FontSet::Open(Log& log, const std::string& root) {
  if (!m_library && FT_Init_FreeType(&m_library) != 0) {
    m_library = nullptr;
    log.Error("Text: FreeType failed to start");
    return false;
  }
  const auto files = FindFiles(root, {kLatinFile.name, kArabicFile.name, kCjkFile.name});
  bool complete = true;
  // Logs one missing file and marks the result incomplete without stopping, so one call can report
  // several problems.
  auto missing = [&](const FontFile& file) {
    log.Error(std::string("Text: font ") + file.name + " not found under " + root +
              " (Debian package " + file.package + ")");
    complete = false;
  };
  auto openSingle = [&](int id, const FontFile& file) {
    auto at = files.find(file.name);
    if (at == files.end()) return missing(file);
    if (FT_New_Face(m_library, at->second.c_str(), 0, &m_faces[id]) != 0) {
      m_faces[id] = nullptr;
      log.Error("Text: font " + at->second + " could not be read");
      complete = false;
    }
  };
  openSingle(kLatin, kLatinFile);
  openSingle(kArabic, kArabicFile);

  auto cjk = files.find(kCjkFile.name);
  if (cjk == files.end()) {
    missing(kCjkFile);
    // Without the collection the four regional faces stay null, but the Latin and Arabic faces
    // opened above remain usable.
    return false;
  }
  // The collection's face order is not promised; the family names say which region is which.
  FT_Face probe = nullptr;
  long faceCount = 0;
  // A face index of -1 asks FreeType only for the number of faces in the file. If that fails,
  // faceCount stays 0, the loop below does nothing and each region is logged as not found.
  if (FT_New_Face(m_library, cjk->second.c_str(), -1, &probe) == 0) {
    faceCount = probe->num_faces;
    FT_Done_Face(probe);
  }
  for (long index = 0; index < faceCount; ++index) {
    FT_Face face = nullptr;
    if (FT_New_Face(m_library, cjk->second.c_str(), index, &face) != 0) continue;
    bool kept = false;
    const std::string family = face->family_name ? face->family_name : "";
    const std::string style = face->style_name ? face->style_name : "";
    for (const auto& [id, wanted] : kCjkFamilies) {
      // Names must match exactly, and the first match for a region wins; a later duplicate is not
      // kept.
      if (family == wanted && style == "Regular" && !m_faces[id]) {
        m_faces[id] = face;
        m_collectionIndex[id] = static_cast<int>(index);
        kept = true;
      }
    }
    // A kept face now belongs to m_faces and is closed by the destructor; a rejected one has no
    // other owner and must be closed here.
    if (!kept) FT_Done_Face(face);
  }
  for (const auto& [id, wanted] : kCjkFamilies) {
    if (!m_faces[id]) {
      log.Error("Text: face \"" + wanted + " Regular\" not found in " + cjk->second);
      complete = false;
    }
  }
  return complete;
}

bool FontSet::Covers(int face, char32_t c) const {
  // The range and null checks come first, so -1 or a face that did not open simply covers nothing.
  // FreeType returns index 0 for a character the face lacks.
  return face >= 0 && face < kFaceCount && m_faces[face] &&
         FT_Get_Char_Index(m_faces[face], c) != 0;
}

const std::string& FontSet::Name(int face) const {
  static const std::string kNone;
  return face >= 0 && face < kFaceCount ? kNames[face] : kNone;
}

void FontSet::SetPixelSize(int face, int pixels) {
  // Affects this one face only. `face` must be a valid id, as it indexes the arrays directly. The
  // remembered size spares FreeType the work when the same size is asked for again.
  if (!m_faces[face] || m_pixelSize[face] == pixels) return;
  // A width of 0 tells FreeType to use the height for both.
  FT_Set_Pixel_Sizes(m_faces[face], 0, static_cast<FT_UInt>(pixels));
  m_pixelSize[face] = pixels;
}

}  // namespace rb
