#include "platform/json/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/log/LogText.h"

namespace rb {

namespace {

using nlohmann::json;

// Where byte `offset` is, as "line L, column C" (both from 1).
std::string LineAndColumn(const std::string& text, std::size_t offset) {
  const std::size_t upTo = std::min(offset, text.size());
  int line = 1, column = 1;
  for (std::size_t i = 0; i < upTo; ++i) {
    if (text[i] == '\n') {
      line++;
      column = 1;
    } else {
      column++;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Finds the first bracket that opens level kMaxJsonDepth + 1, before the parser builds anything:
// the JSON library parses without recursion, but copies, compares and prints documents
// recursively, and so do the readers of every file kind. npos when the text nests shallowly
// enough (or breaks off before it would not: the parser then reports the syntax).
std::size_t TooDeepAt(const std::string& text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      depth--;
    }
  }
  return std::string::npos;
}

// Builds the document as the library's own DOM builder does, but keeps the JSON pointer of the
// value being read, so that a number the library refuses (1e400 overflows a double) is named
// where it stands instead of escaping as an exception of a kind callers do not expect.
class DomBuilder {
 public:
  json root;
  std::string failure;  // set by parse_error: what and where

  bool null() { return Put(nullptr); }
  bool boolean(bool v) { return Put(v); }
  bool number_integer(json::number_integer_t v) { return Put(v); }
  bool number_unsigned(json::number_unsigned_t v) { return Put(v); }
  bool number_float(json::number_float_t v, const json::string_t&) { return Put(v); }
  bool string(json::string_t& v) { return Put(std::move(v)); }
  bool binary(json::binary_t& v) { return Put(json::binary(std::move(v))); }
  bool start_object(std::size_t) { return Open(json::object()); }
  bool start_array(std::size_t) { return Open(json::array()); }
  bool key(json::string_t& k) {
    m_key = std::move(k);
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& e) {
    m_failedAt = position;
    std::string what = e.what();
    if (auto at = what.find("syntax error"); at != std::string::npos) {
      what = what.substr(at);
    } else {
      // "[json.exception.out_of_range.406] number overflow parsing '1e400'"
      if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
      what = "at " + LogText(NextPointer(), 1024) + ": " + what + " (out of range)";
      // The library stands after the number; the person wants where it starts.
      m_failedAt = position >= token.size() ? position - token.size() + 1 : 0;
    }
    failure = what;
    return false;
  }
  std::size_t failedAt() const { return m_failedAt; }

 private:
  struct Level {
    json* value;
    std::string pointer;
  };

  // The pointer of the value about to be stored.
  std::string NextPointer() const {
    if (m_stack.empty()) return "/";
    const Level& top = m_stack.back();
    if (top.value->is_object()) return JsonPointerChild(top.pointer, m_key);
    return top.pointer + "/" + std::to_string(top.value->size());
  }

  // Stores `v` where the document stands; the stored value's address.
  json* Store(json v) {
    if (m_stack.empty()) {
      root = std::move(v);
      return &root;
    }
    json& parent = *m_stack.back().value;
    if (parent.is_object()) {
      json& slot = parent[m_key];
      slot = std::move(v);
      return &slot;
    }
    parent.push_back(std::move(v));
    return &parent.back();
  }
  bool Put(json v) {
    Store(std::move(v));
    return true;
  }
  bool Open(json empty) {
    std::string pointer = m_stack.empty() ? std::string() : NextPointer();
    json* at = Store(std::move(empty));
    m_stack.push_back({at, std::move(pointer)});
    return true;
  }
  bool Close() {
    m_stack.pop_back();
    return true;
  }

  std::vector<Level> m_stack;
  std::string m_key;
  std::size_t m_failedAt = 0;
};

}  // namespace

std::string JsonPointerChild(const std::string& pointer, const std::string& key) {
  std::string out = pointer + "/";
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::optional<json> ParseJsonText(const std::string& text, const std::string& source,
                                  std::string& error) {
  if (text.size() > kMaxJsonFileBytes) {
    error = source + ": larger than " + std::to_string(kMaxJsonFileBytes) + " bytes";
    return std::nullopt;
  }
  if (std::size_t deep = TooDeepAt(text); deep != std::string::npos) {
    error = source + ": " + LineAndColumn(text, deep) + ": nested deeper than " +
            std::to_string(kMaxJsonDepth) + " levels";
    return std::nullopt;
  }
  DomBuilder builder;
  if (!json::sax_parse(text, &builder)) {
    // The library counts the failing character itself; people count from the one before.
    const std::size_t at = builder.failedAt() == 0 ? 0 : builder.failedAt() - 1;
    error = source + ": " + LineAndColumn(text, at) + ": " + builder.failure;
    return std::nullopt;
  }
  return std::move(builder.root);
}

std::optional<json> ReadJsonFile(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    error = file.string() + ": is a folder, not a file";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  // Reads at most one chunk past the limit: a huge file (or a device) is refused without
  // reading it all.
  std::string text;
  char chunk[1 << 16];
  while (text.size() <= kMaxJsonFileBytes && in.read(chunk, sizeof chunk).gcount() > 0)
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
  return ParseJsonText(text, file.string(), error);
}

}  // namespace rb
