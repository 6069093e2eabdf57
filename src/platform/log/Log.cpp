/*
 * Passes each log line synchronously to the registered sinks in the order they were added; one
 * such sink stores its lines for later searching.
 */
#include "platform/log/Log.h"

#include <algorithm>

namespace rb {

void Log::Write(LogLevel level, std::string_view text) {
  // A sink must not add or remove sinks from its own Write: changing the vector here would
  // invalidate the loop's iterators.
  for (LogSink* sink : m_sinks) sink->Write(level, text);
}

void Log::AddSink(LogSink* sink) {
  if (std::find(m_sinks.begin(), m_sinks.end(), sink) == m_sinks.end()) m_sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
  m_sinks.erase(std::remove(m_sinks.begin(), m_sinks.end(), sink), m_sinks.end());
}

void CaptureSink::Write(LogLevel level, std::string_view text) {
  // The text is copied because the caller's view may end after this call.
  m_lines.push_back({level, std::string(text)});
}

bool CaptureSink::Contains(std::string_view fragment) const {
  return std::any_of(m_lines.begin(), m_lines.end(),
                     [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

int CaptureSink::Count(std::string_view text) const {
  return static_cast<int>(
      std::count_if(m_lines.begin(), m_lines.end(), [&](const Line& l) { return l.text == text; }));
}

std::string_view LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

}  // namespace rb
