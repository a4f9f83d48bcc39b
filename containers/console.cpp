#include "containers/console.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

Console::Console(int in, std::FILE* out) noexcept
    : in_(in), out_(out), next_(buffer_), end_(buffer_) {}

Console::Console(std::string_view input, std::FILE* out) noexcept
    : in_(-1), out_(out), next_(input.data()), end_(input.data() + input.size()) {}

bool Console::fill() {
  if (in_ < 0) return false;
  std::fflush(out_);
  ssize_t got = 0;
  do {
    got = ::read(in_, buffer_, buffer_size);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return false;  // a read error ends the input as its end does
  next_ = buffer_;
  end_ = buffer_ + got;
  return true;
}

void Console::write_through(std::string_view text) {
  fwrite_unlocked(text.data(), 1, text.size(), out_);
}

namespace {

// The number of decimal digits of a magnitude, counted without a branch. The highest set bit
// picks a row. A row whose numbers have d or d + 1 digits holds (d + 1) * 2^32 - 10^d, so that
// the high half of the sum is d below 10^d and d + 1 from there on; a row whose numbers all
// have d digits holds d * 2^32.
int digit_count(unsigned magnitude) {
  static constexpr std::uint64_t rows[32] = {
      4294967296,  8589934582,  8589934582,  8589934582,  12884901788, 12884901788, 12884901788,
      17179868184, 17179868184, 17179868184, 21474826480, 21474826480, 21474826480, 21474826480,
      25769703776, 25769703776, 25769703776, 30063771072, 30063771072, 30063771072, 34349738368,
      34349738368, 34349738368, 34349738368, 38554705664, 38554705664, 38554705664, 41949672960,
      41949672960, 41949672960, 42949672960, 42949672960};
  const int row = 31 - __builtin_clz(magnitude | 1);
  return static_cast<int>((magnitude + rows[row]) >> 32);
}

constexpr char pairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546"
    "4748495051525354555657585960616263646566676869707172737475767778798081828384858687888990919293"
    "949596979899";

// The eight decimal digits of a number below 10^8 as characters, the first in the lowest byte:
// it is split in two halves of four digits, each in a 32-bit lane, those in two digits each in
// a 16-bit lane and those in one each in a byte, by multiplications that divide exactly in
// the range of each step (by 10^4, by 100 as 10486 / 2^20, by 10 as 103 / 2^10).
std::uint64_t eight_digits(unsigned number) {
  std::uint64_t lanes = number / 10000U | std::uint64_t{number % 10000U} << 32;
  std::uint64_t high = ((lanes * 10486U) >> 20) & 0x0000007F0000007FU;
  lanes = high | (lanes - high * 100U) << 16;
  high = ((lanes * 103U) >> 10) & 0x000F000F000F000FU;
  lanes = high | (lanes - high * 10U) << 8;
  return lanes | 0x3030303030303030U;
}

// Stores the eight characters of `digits`, the one in the lowest byte first.
void store_digits(char* to, std::uint64_t digits) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  digits = __builtin_bswap64(digits);
#endif
  std::memcpy(to, &digits, sizeof digits);
}

}  // namespace

void Console::write_int_line(int value) {
  // The magnitude as unsigned holds that of the smallest int too. The line is put together
  // where it goes (see reserve): the sign, which the first digit overwrites when there is none,
  // then the digits that count and the line end, without a branch on the value for the numbers
  // below 10^8.
  const bool negative = value < 0;
  const auto magnitude =
      negative ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  const int digits = digit_count(magnitude);
  const auto length = static_cast<std::size_t>(negative + digits + 1);
  char text[16];
  char* const line = reserve(sizeof text, text);
  line[0] = '-';
  char* const first = line + negative;
  const std::uint64_t low = eight_digits(magnitude % 100000000);
  if (digits > 8) {
    // The top one or two digits, then all eight low ones over the byte after the top digits.
    std::memcpy(first, pairs + 2 * (magnitude / 100000000) + (10 - digits), 2);
    store_digits(first + digits - 8, low);
  } else {
    store_digits(first, low >> (8 * (8 - digits)));
  }
  first[digits] = '\n';
  commit(line, length);
}

const char* Console::buffered_line_end() const noexcept {
  if (next_ == end_) return nullptr;
  return static_cast<const char*>(std::memchr(next_, '\n', static_cast<std::size_t>(end_ - next_)));
}

void Console::discard_rest_of_line() {
  while (line_started_) {
    if (next_ == end_ && !fill()) return;
    const char* line_end = buffered_line_end();
    if (line_end == nullptr) {
      next_ = end_;
    } else {
      next_ = line_end + 1;
      line_started_ = false;
    }
  }
}

bool Console::read_line(char* field, std::size_t size) {
  // A line whose end is in the buffer is taken from there at once; what get would do then
  // comes to leaving `next_` after the line end, which ends the line.
  if (const char* line_end = buffered_line_end(); line_end != nullptr) {
    const auto length = std::min(static_cast<std::size_t>(line_end - next_), size - 1);
    std::memcpy(field, next_, length);
    field[length] = '\0';
    next_ = line_end + 1;
    line_started_ = false;
    return true;
  }

  std::size_t length = 0;
  for (int byte = get(); byte != '\n'; byte = get()) {
    if (byte == end_of_input) {
      if (length == 0) return false;
      break;
    }
    if (length + 1 < size) field[length++] = static_cast<char>(byte);
  }
  field[length] = '\0';
  return true;
}

namespace {

// Blank, or one of the five from tab to carriage return: tab, line end, vertical tab, form feed
// and carriage return.
bool is_space(int byte) { return byte == ' ' || static_cast<unsigned>(byte - '\t') <= '\r' - '\t'; }

bool is_digit(int byte) { return static_cast<unsigned>(byte - '0') <= 9; }

}  // namespace

// An entry that lies in the buffer whole, with the byte after it, is scanned there directly:
// what get and peek would do then comes to leaving `next_` at that byte, a byte looked at.
// False, with nothing changed, when the buffer ends first; the scan then starts anew byte by
// byte, reading more input as it goes.
bool Console::scan_buffered_int(int& value, Scan& scan) {
  const char* at = next_;
  while (at != end_ && is_space(static_cast<unsigned char>(*at))) ++at;
  if (at == end_) return false;
  // The sign is taken, and its kind used, without a branch on it.
  const bool negative = *at == '-';
  at += static_cast<int>(negative) | static_cast<int>(*at == '+');
  if (at == end_) return false;
  if (!is_digit(static_cast<unsigned char>(*at))) {
    next_ = at;
    line_started_ = true;
    scan = Scan::not_a_number;
    return true;
  }

  // The magnitude stops growing once it is past every int's, and then stays past it.
  constexpr std::uint64_t past_int = std::uint64_t{1} << 31;
  std::uint64_t magnitude = 0;
  for (; at != end_ && is_digit(static_cast<unsigned char>(*at)); ++at) {
    if (magnitude <= past_int) magnitude = magnitude * 10 + static_cast<unsigned char>(*at - '0');
  }
  if (at == end_) return false;
  next_ = at;
  line_started_ = true;
  if (magnitude > past_int - 1 + static_cast<std::uint64_t>(negative)) {
    scan = Scan::not_a_number;
  } else {
    value = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude))
                     : static_cast<int>(magnitude);
    scan = Scan::number;
  }
  return true;
}

Console::Scan Console::scan_int_slowly(int& value) {
  int byte = peek();
  for (; is_space(byte); byte = peek()) get();
  const bool negative = byte == '-';
  if (byte == '-' || byte == '+') {
    get();
    byte = peek();
  }
  if (byte == end_of_input) return Scan::end_of_input;
  if (!is_digit(byte)) return Scan::not_a_number;

  // The magnitude is gathered towards the negative side, which holds one value more.
  constexpr int min = std::numeric_limits<int>::min();
  bool fits = true;
  int result = 0;
  for (; is_digit(byte); byte = peek()) {
    get();
    const int digit = byte - '0';
    if (result < (min + digit) / 10) fits = false;
    if (fits) result = result * 10 - digit;
  }
  if (!fits || (!negative && result == min)) return Scan::not_a_number;
  value = negative ? result : -result;
  return Scan::number;
}
