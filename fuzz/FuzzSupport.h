// What every fuzz target shares: the input as text or as a file, and the one check that holds
// for every loader: a refused input is one error line.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace rb::fuzz {

inline std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

/// A folder of this process's own (fuzzers may run several processes side by side), emptied
/// on request and removed at exit.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rb-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    m_path = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  const std::filesystem::path& path() const { return m_path; }
  /// Removes everything inside (files a loader moved aside included).
  void Empty() const {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(m_path, ec))
      std::filesystem::remove_all(entry.path(), ec);
  }
  /// Writes `bytes` to `name` inside; its path.
  std::filesystem::path Write(const std::string& name, std::string_view bytes) const {
    const auto file = m_path / name;
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }

 private:
  std::filesystem::path m_path;
};

/// A failure of the check itself: printed and aborted, so libFuzzer keeps the input.
[[noreturn]] inline void Broken(const std::string& what, const std::string& detail) {
  std::fprintf(stderr, "fuzz check failed: %s\n%s\n", what.c_str(), detail.c_str());
  std::abort();
}

/// A loader's refusal: exactly one line, saying something.
inline void RequireOneLine(const std::string& error) {
  if (error.empty()) Broken("refused without a reason", "");
  if (error.find_first_of("\n\r") != std::string::npos) Broken("error spans lines", error);
}

}  // namespace rb::fuzz
