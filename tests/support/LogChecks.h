#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace rb::test {

/// How many of the captured lines were logged as errors.
inline int ErrorCount(const CaptureSink& lines) {
  int n = 0;
  for (const CaptureSink::Line& line : lines.Lines()) n += line.level == LogLevel::Error;
  return n;
}

/// Passes when each of `expected` was captured, whole, in this order; other lines may come
/// between. A failure names the first missing line and lists every captured one.
inline ::testing::AssertionResult LoggedInOrder(const CaptureSink& lines,
                                                const std::vector<std::string>& expected) {
  std::size_t at = 0;
  std::string dump;
  for (const CaptureSink::Line& line : lines.Lines()) {
    if (at < expected.size() && line.text == expected[at]) at++;
    dump += "\n  " + line.text;
  }
  if (at == expected.size()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "missing \"" << expected[at] << "\" in:" << dump;
}

}  // namespace rb::test
