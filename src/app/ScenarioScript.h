#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace rb {

class Engine;
class CaptureSink;

/// A scenario script: one step a line, '#' starts a comment. Parsed whole before it runs, so a
/// typo on line 40 is reported before line 1 runs. What each step is (its name, its arguments,
/// their check and what it does) is one row of a step table; a caller may add rows.
class ScenarioScript {
 public:
  struct Step {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;  // for expect-log: the whole text as one argument
    std::string source;             // the line as written, for messages
    std::size_t kind = 0;           // its row in the script's step table
  };

  /// How the words after a step's name become its arguments.
  enum class ArgShape {
    Words,          ///< exactly `count` words
    Text,           ///< the rest of the line as one text, which may not be empty
    WordsThenText,  ///< `count - 1` words, then the rest of the line (maybe empty) as the last
  };

  /// What a step's run function works with; valid for that call only.
  struct StepContext {
    Engine& engine;
    const CaptureSink& log;  ///< the engine's log from its start
    std::ostream& out;       ///< for notes and printed keys
    const std::string& script;  ///< the script's name, for messages
    const Step& step;

    /// Prints "<script>:<line>: <text>" to `out`: something worth knowing that is no failure.
    void Note(const std::string& text) const;
  };

  /// A step's arguments: their shape and how many.
  struct ArgSpec {
    ArgShape shape = ArgShape::Words;
    int count = 0;                 ///< the text included (Text: always one)
    std::string needs = "a text";  ///< what a Text or WordsThenText line lacking words needs
  };

  /// One row of the step table.
  struct StepKind {
    std::string name;
    ArgSpec takes = {};
    /// At parse time: "" when the arguments will do, else the problem ("bad value in ...").
    /// May be empty when any arguments will do.
    std::function<std::string(const Step&)> check = nullptr;
    /// Carries the step out: "" when done, else why it failed (the run stops there). Required.
    std::function<std::string(const StepContext&)> run;
    /// Still runs once the game has quit, as expectations do; other steps then fail.
    bool runsAfterQuit = false;
  };
  /// Steps by row; when two rows share a name the later one wins, so a front end can add its
  /// own steps or carry out a built-in one its own way.
  using StepTable = std::vector<StepKind>;

  /// The steps every script may use.
  static StepTable BuiltInSteps();

  /// Parses `text` (a leading UTF-8 byte-order mark is skipped); nullopt with `error`
  /// ("<name>:<line>: <problem>") on a bad line. The script keeps `steps` to run with.
  static std::optional<ScenarioScript> Parse(const std::string& text, const std::string& name,
                                             std::string& error, StepTable steps = BuiltInSteps());
  /// Parses the file at `path`; nullopt with `error` when it cannot be read or is a directory.
  static std::optional<ScenarioScript> Load(const std::string& path, std::string& error,
                                            StepTable steps = BuiltInSteps());

  /// Runs every step against the engine. `log` must capture the engine's log from its start
  /// (for expect-log). Returns 0, or 1 after printing "<name>:<line>: ..." to `err` when an
  /// expectation fails or a step cannot be carried out.
  int Run(Engine& engine, const CaptureSink& log, std::ostream& out, std::ostream& err) const;
  /// Runs step `index` alone (for a front end that runs one step per turn of its own loop);
  /// returns as Run does.
  int RunStep(std::size_t index, Engine& engine, const CaptureSink& log, std::ostream& out,
              std::ostream& err) const;

  const std::vector<Step>& steps() const { return m_steps; }

 private:
  std::string m_name;
  std::vector<Step> m_steps;
  StepTable m_kinds;
};

/// Every saved key as "KEY=VALUE" lines, sorted by key; floats in shortest round-trip form.
void PrintKeys(Engine& engine, std::ostream& out);
/// One value as PrintKeys writes it.
std::string FormatFloat(float value);

}  // namespace rb
