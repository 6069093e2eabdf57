#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rb {

/// Severity of a log line. The game uses information and error lines, plus one warning.
enum class LogLevel { Info, Warning, Error };

/// Receives every line the log takes. Called on the main thread, in order.
class LogSink {
 public:
  virtual ~LogSink() = default;
  /// One complete line, without a trailing newline; the text is exactly what the caller gave.
  virtual void Write(LogLevel level, std::string_view text) = 0;
};

/// The engine's log. Texts are passed through unchanged: the game's lines are exact texts
/// that tests and players match against, so no sink may reword them.
class Log {
 public:
  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }
  void Write(LogLevel level, std::string_view text);

  /// The sink is not owned and must outlive the log or be removed first.
  void AddSink(LogSink* sink);
  void RemoveSink(LogSink* sink);

 private:
  std::vector<LogSink*> m_sinks;
};

/// Keeps every line in memory, for tests and for the scenario runner's expectations.
class CaptureSink : public LogSink {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  void Write(LogLevel level, std::string_view text) override;

  const std::vector<Line>& Lines() const { return m_lines; }
  /// True when some line so far contains `fragment`.
  bool Contains(std::string_view fragment) const;
  /// How many lines equal `text` exactly.
  int Count(std::string_view text) const;
  void Clear() { m_lines.clear(); }

 private:
  std::vector<Line> m_lines;
};

/// Name of a level as printed by the console and file sinks ("info", "warning", "error").
std::string_view LevelName(LogLevel level);

}  // namespace rb
