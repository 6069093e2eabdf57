#include "platform/log/SpdlogSinks.h"

#include <fcntl.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace rb {

namespace {

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

class SpdlogSink : public LogSink {
 public:
  SpdlogSink(std::shared_ptr<spdlog::sinks::sink> sink, const char* pattern)
      : m_logger("rescue-brawl", std::move(sink)) {
    m_logger.set_pattern(pattern);
    m_logger.set_level(spdlog::level::info);
    m_logger.flush_on(spdlog::level::info);
  }
  void Write(LogLevel level, std::string_view text) override {
    // "{}" keeps the text data: braces in a logged body are printed, never interpreted.
    m_logger.log(ToSpd(level), "{}", text);
  }

 private:
  spdlog::logger m_logger;
};

// The log names files and addresses of the player's: owner-only (0600), including each file a
// rotation starts. The file is made with that mode before spdlog opens it, so that it is never
// readable by others for a moment, and set again once open for a file an older build made wider
// or a strict umask made unwritable.
spdlog::file_event_handlers OwnerOnlyFiles() {
  spdlog::file_event_handlers handlers;
  handlers.before_open = [](const spdlog::filename_t& name) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    ::fchmod(fd, 0600);
    ::close(fd);
  };
  handlers.after_open = [](const spdlog::filename_t&, std::FILE* file) {
    ::fchmod(::fileno(file), 0600);
  };
  return handlers;
}

}  // namespace

std::unique_ptr<LogSink> MakeConsoleSink() {
  return std::make_unique<SpdlogSink>(std::make_shared<spdlog::sinks::stdout_sink_st>(), "[%l] %v");
}

std::unique_ptr<LogSink> MakeRotatingFileSink(const std::filesystem::path& file) {
  try {
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_st>(file.string(), 1024 * 1024,
                                                                       3, false, OwnerOnlyFiles());
    return std::make_unique<SpdlogSink>(std::move(sink), "%Y-%m-%d %H:%M:%S.%e [%l] %v");
  } catch (const spdlog::spdlog_ex&) {
    return nullptr;
  }
}

}  // namespace rb
