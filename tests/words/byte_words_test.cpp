#include "conex/words/byte_words.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace conex {

namespace {

// Every position in fields of every length up to five words, the byte sought among bytes that
// differ from it in its lowest bit, its highest or both, and with a second one after it.
TEST(FindByte, FindsTheFirstOfTheBytesSoughtOrReportsNone) {
  for (const char sought : {'\n', '\0', '\x80', '\xFF'}) {
    for (const int flip : {0x01, 0x80, 0x81}) {
      const char other = static_cast<char>(sought ^ flip);
      for (std::size_t size = 0; size <= 41; ++size) {
        std::string bytes(size + 8, other);
        EXPECT_EQ(byte_words::find_byte(bytes.data(), size, sought), size) << "none in " << size;
        for (std::size_t at = 0; at < size; ++at) {
          std::string with = bytes;
          with[at] = sought;
          if (at + 1 < size) with[size - 1] = sought;
          EXPECT_EQ(byte_words::find_byte(with.data(), size, sought), at)
              << "at " << at << " of " << size << ", byte " << int{sought};
        }
      }
    }
  }
}

}  // namespace

}  // namespace conex
