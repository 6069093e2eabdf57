#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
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
    m_engine = std::make_unique<Engine>(std::move(options));
    m_engine->log().AddSink(&m_log);
  }

  /// Ends the engine now (every OnDestroy runs). Fixtures whose components point at fixture
  /// members call it from their own destructor, before those members go.
  void ShutDown() { m_engine.reset(); }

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
