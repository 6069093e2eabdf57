#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/ScenarioScript.h"
#include "support/EngineFixture.h"

namespace rb::test {

/// An engine test that runs scenario scripts given as text against its engine.
class ScriptFixture : public EngineTest {
 protected:
  /// Parses and runs `text` (named `name` in messages); the exit code, with what it printed
  /// in out and err. A script that does not parse fails the test and returns -1.
  int RunScript(const std::string& text, const std::string& name) {
    out.str("");
    err.str("");
    std::string error;
    auto script = ScenarioScript::Parse(text, name, error);
    if (!script) {
      ADD_FAILURE() << error;
      return -1;
    }
    return script->Run(engine(), logLines(), out, err);
  }

  std::ostringstream out;
  std::ostringstream err;
};

}  // namespace rb::test
