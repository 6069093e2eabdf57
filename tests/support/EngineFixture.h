#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/engine/StandardEngine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace rb::test {

/// A headless engine per test, with its log captured and, on request, a data directory of
/// its own.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { Reset(); }

  /// Builds a fresh engine; with `withDataDir` its store and log file live in a temp folder.
  void Reset(EngineOptions options = {}, bool withDataDir = false) {
    m_engine.reset();
    if (withDataDir && options.dataDir.empty()) options.dataDir = m_temp.path() / "data";
    m_engine = std::make_unique<StandardEngine>(std::move(options));
    m_engine->log().AddSink(&m_log);
  }

  /// Writes `files` (each a path under the assets folder, and its text) into a private assets
  /// folder, then builds a fresh engine over it from `options`.
  void ResetWithAssets(const std::map<std::string, std::string>& files, EngineOptions options = {}) {
    WriteFiles(m_temp.path() / "assets", files);
    options.assetsDir = m_temp.path() / "assets";
    Reset(std::move(options));
  }

  /// Ends the engine now (every OnDestroy runs). Fixtures whose components point at fixture
  /// members call it from their own destructor, before those members go.
  void ShutDown() { m_engine.reset(); }

  /// Whether the object at `path` exists and is active in the hierarchy.
  bool Active(const std::string& path) {
    GameObject* o = scene().FindByPath(path);
    return o && o->activeInHierarchy();
  }

  Engine& engine() { return *m_engine; }
  Scene& scene() { return m_engine->scene(); }
  CaptureSink& logLines() { return m_log; }
  const std::filesystem::path& tempDir() const { return m_temp.path(); }
  void Frames(int n) { m_engine->RunFrames(n); }
  void Seconds(double s) { m_engine->RunSeconds(s); }

 private:
  TempDir m_temp;
  CaptureSink m_log;
  std::unique_ptr<Engine> m_engine;
};

}  // namespace rb::test
