#pragma once

namespace rb {

/// Base of everything a scene file names by asset name rather than by object path: sound
/// clips, templates, and whatever kinds modules add (models, materials, sprites, fonts). A
/// field of a type derived from Asset is resolved through the resolver its module registered
/// with Assets; the reflection code knows no kind by name.
class Asset {
 public:
  virtual ~Asset() = default;
};

}  // namespace rb
