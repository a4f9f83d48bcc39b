#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// The text of `bytes` for a test report: line ends, carriage returns, backslashes, double quotes
// and bytes outside printable ASCII written as escapes, cut after `limit` bytes with "...".
inline std::string escaped(std::string_view bytes, std::size_t limit = std::string_view::npos) {
  std::string text;
  for (std::size_t at = 0; at < bytes.size() && at < limit; ++at) {
    const auto code = static_cast<unsigned char>(bytes[at]);
    if (code == '\n') {
      text += "\\n";
    } else if (code == '\r') {
      text += "\\r";
    } else if (code == '\\' || code == '"') {
      text += '\\';
      text += static_cast<char>(code);
    } else if (code >= 0x20 && code < 0x7f) {
      text += static_cast<char>(code);
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", code);
      text += escape;
    }
  }
  if (bytes.size() > limit) text += "...";
  return text;
}
