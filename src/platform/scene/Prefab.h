#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Asset.h"

namespace rb {

/// A template object read from assets/prefabs/<name>.json: instantiated by scene files (with
/// per-use overrides) and by components at run time.
class Prefab : public Asset {
 public:
  Prefab(std::string name, std::string file, nlohmann::json document)
      : m_name(std::move(name)), m_file(std::move(file)), m_document(std::move(document)) {}

  const std::string& name() const { return m_name; }
  /// Where it was read from, for error lines.
  const std::string& file() const { return m_file; }
  const nlohmann::json& document() const { return m_document; }

 private:
  std::string m_name;
  std::string m_file;
  nlohmann::json m_document;
};

}  // namespace rb
