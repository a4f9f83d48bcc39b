#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/support/escaped.h"

// Whether `actual` holds the bytes of `expected`. A difference is shown by where it starts and
// some bytes around it, rather than by both texts whole: a program's output can be megabytes,
// too many for a report or a line diff.
inline testing::AssertionResult same_bytes(std::string_view actual, std::string_view expected) {
  if (actual == expected) return testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  const std::size_t from = at < 60 ? 0 : at - 60;
  return testing::AssertionFailure()
         << "differs at byte " << at << " of " << actual.size() << " (expected " << expected.size()
         << "); from byte " << from << ":\n  expected \"" << escaped(expected.substr(from), 160)
         << "\"\n  actual   \"" << escaped(actual.substr(from), 160) << "\"";
}
