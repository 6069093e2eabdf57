#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace rb {

class Engine;
class CaptureSink;

/// A scenario script: one step a line, '#' starts a comment. Parsed whole before it runs, so a
/// typo on line 40 is reported before line 1 runs.
class ScenarioScript {
 public:
  struct Step {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;  // for expect-log: the whole text as one argument
    std::string source;             // the line as written, for messages
  };

  /// Parses `text`; nullopt with `error` ("<name>:<line>: <problem>") on a bad line.
  static std::optional<ScenarioScript> Parse(const std::string& text, const std::string& name,
                                             std::string& error);
  static std::optional<ScenarioScript> Load(const std::string& path, std::string& error);

  /// Runs every step against the engine. `log` must capture the engine's log from its start
  /// (for expect-log). Returns 0, or 1 after printing "<name>:<line>: ..." to `err` when an
  /// expectation fails or a step cannot be carried out.
  int Run(Engine& engine, const CaptureSink& log, std::ostream& out, std::ostream& err) const;

  const std::vector<Step>& steps() const { return m_steps; }

 private:
  std::string m_name;
  std::vector<Step> m_steps;
};

/// Every saved key as "KEY=VALUE" lines, sorted by key; floats in shortest round-trip form.
void PrintKeys(Engine& engine, std::ostream& out);
/// One value as PrintKeys writes it.
std::string FormatFloat(float value);

}  // namespace rb
