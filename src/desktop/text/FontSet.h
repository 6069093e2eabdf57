#pragma once

#include <array>
#include <string>
#include <string_view>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace rb {

class Log;

/// The faces every interface language is drawn with: Noto Sans (Latin, Cyrillic, Greek),
/// Noto Sans Arabic and the four regional faces of the Noto Sans CJK collection. Face ids are
/// the constants below. Owns the FreeType library and faces; main thread only.
class FontSet {
 public:
  /// Where Debian's fonts-noto-core and fonts-noto-cjk put their files.
  static constexpr const char* kDefaultRoot = "/usr/share/fonts";

  static constexpr int kLatin = 0;
  static constexpr int kArabic = 1;
  static constexpr int kCjkSc = 2;  // simplified Chinese
  static constexpr int kCjkTc = 3;  // traditional Chinese (Taiwan)
  static constexpr int kCjkJp = 4;
  static constexpr int kCjkKr = 5;
  static constexpr int kFaceCount = 6;

  FontSet() = default;
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  /// Finds the font files anywhere under `root` and opens the faces; the CJK regions are
  /// found by their family names inside the collection. False with one error line per file
  /// or face missing; the faces that opened stay usable.
  bool Open(Log& log, const std::string& root = kDefaultRoot);

  /// Null when that face did not open.
  FT_FaceRec_* Face(int face) const { return m_faces[face]; }
  bool Has(int face) const { return m_faces[face] != nullptr; }
  /// True when the face opened and maps `c` to a glyph.
  bool Covers(int face, char32_t c) const;
  /// "Noto Sans", "Noto Sans Arabic", "Noto Sans CJK SC", ... ("" for an unknown id).
  const std::string& Name(int face) const;
  /// Index inside the CJK collection the face was opened from (-1 when not opened).
  int CollectionIndex(int face) const { return m_collectionIndex[face]; }

  /// Sets the em size of every open face, in whole pixels; shaping and rasterizing read it.
  void SetPixelSize(int face, int pixels);

 private:
  FT_LibraryRec_* m_library = nullptr;
  std::array<FT_FaceRec_*, kFaceCount> m_faces{};
  std::array<int, kFaceCount> m_collectionIndex{-1, -1, -1, -1, -1, -1};
  std::array<int, kFaceCount> m_pixelSize{};
};

}  // namespace rb
