/*
 * Moves whole files between disk and strings in binary mode, so line endings and zero bytes pass
 * through unchanged.
 */
#include "support/Files.h"

#include <fstream>
#include <iterator>

namespace rb::test {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  // A bare name such as "a.txt" has no parent path, so there is no folder to make.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void WriteFiles(const std::filesystem::path& root,
                const std::map<std::string, std::string>& files) {
  for (const auto& [name, text] : files) WriteFile(root / name, text);
}

}  // namespace rb::test
