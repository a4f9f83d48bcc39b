#pragma once

#include <sstream>
#include <string>

// The text that the output operator for the declared type T writes into a fresh stream.
template <class T>
std::string written(const T& value) {
  std::ostringstream os;
  os << value;
  return os.str();
}
