#pragma once

#include <filesystem>
#include <memory>

#include "platform/log/Log.h"

namespace rb {

/// Standard output, one "[level] text" line each.
std::unique_ptr<LogSink> MakeConsoleSink();
/// A rotating file (1 MiB, 3 files kept), each owner-only (0600); nullptr when it cannot be opened.
std::unique_ptr<LogSink> MakeRotatingFileSink(const std::filesystem::path& file);

}  // namespace rb
