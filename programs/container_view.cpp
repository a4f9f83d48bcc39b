// The wasm build's window on a menu program's container, for the page's Container view
// (web/container_memory.js): what the page needs to find the container in the module's linear
// memory, and nothing else. The page only reads; these calls change nothing the program uses.
//
// The worker calls them from inside the program's read of standard input, where the program is
// suspended (or blocked), so they allocate nothing and write nothing to a stream: they only
// read the container and fill static memory.
//
// Each menu program compiles it for its own container (programs/CMakeLists.txt), so that it
// takes in that container's header alone: CONEX_VIEW_MODULE for the module of trabble4,
// CONEX_VIEW_DEQUE for the std::deque of trabble9, or CONEX_VIEW_ARRAY, an array container
// class, with CONEX_VIEW_HEADER, its header. The native builds never compile it.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "conex/menu/menu.h"

#if defined(CONEX_VIEW_MODULE)
#include "conex/containers/tconarr.h"
#elif defined(CONEX_VIEW_DEQUE)
#include <deque>
#elif defined(CONEX_VIEW_ARRAY) && defined(CONEX_VIEW_HEADER)
#include CONEX_VIEW_HEADER
#include "conex/containers/book.h"
#else
#error "CONEX_VIEW_MODULE, CONEX_VIEW_DEQUE or CONEX_VIEW_ARRAY names the program's container"
#endif

namespace {

// What the page finds at conex_view(), in this order (32-bit words):
//   shape: 0 while the menu has not yet taken its container, 1 an array container of ints,
//          2 one of books, 3 a std::deque of ints;
//   for an array container, the addresses of its fields elements, capacity and count;
//   for the deque, its size, the number of blocks its elements lie in, the number of addresses
//   that follow, then the addresses of its first and last elements (all when there are at most
//   2 * shown_at_each_end).
constexpr int shown_at_each_end = 100;

struct Window {
  std::uint32_t shape;
  std::uint32_t words[3 + 2 * shown_at_each_end];
};

Window window{};
const void* watched = nullptr;

template <class T>
std::uint32_t address_of(const T* object) noexcept {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(object));
}

#if defined(CONEX_VIEW_MODULE)

// The module's one container lies in its three variables, not in the menu's handle.
void fill_window() noexcept {
  window.shape = 2;
  window.words[0] = address_of(&conex::tconarr::elements);
  window.words[1] = address_of(&conex::tconarr::capacity);
  window.words[2] = address_of(&conex::tconarr::count);
}

#elif defined(CONEX_VIEW_ARRAY)

using Viewed = CONEX_VIEW_ARRAY;

// The three fields of an array container, in their order: elements, capacity, count. The page
// reads them at these offsets from the container's address. The checks below hold the class to
// them without a friend or an accessor in its header: names used in an explicit instantiation
// are exempt from access checking, so offsetof may name the private fields there.
constexpr std::size_t field_offsets[3] = {0, sizeof(void*), sizeof(void*) + sizeof(int)};

template <int Field, std::size_t Actual>
struct FieldAt {
  static_assert(std::is_standard_layout_v<Viewed>, "offsetof needs a standard-layout type");
  static_assert(Actual == field_offsets[Field],
                "the container's fields moved: the page reads elements, capacity and count "
                "at field_offsets");
};
template struct FieldAt<0, offsetof(Viewed, elements)>;
template struct FieldAt<1, offsetof(Viewed, capacity)>;
template struct FieldAt<2, offsetof(Viewed, count)>;
static_assert(sizeof(Viewed) == field_offsets[2] + sizeof(int));

using Element = typename Viewed::value_type;
static_assert(std::is_same_v<Element, int> || std::is_same_v<Element, conex::Book>);

void fill_window() noexcept {
  const auto base = reinterpret_cast<std::uintptr_t>(watched);
  for (int field = 0; field < 3; ++field) {
    window.words[field] = static_cast<std::uint32_t>(base + field_offsets[field]);
  }
  window.shape = std::is_same_v<Element, int> ? 1 : 2;
}

#else

// Whether elements first to last lie at consecutive addresses: in one block, as no two blocks
// of the deque touch (each is an allocation of its own, with the allocator's header between).
template <class Queue>
bool one_run(const Queue& queue, std::size_t first, std::size_t last) noexcept {
  const auto from = reinterpret_cast<std::uintptr_t>(&queue[first]);
  const auto to = reinterpret_cast<std::uintptr_t>(&queue[last]);
  return to > from && to - from == (last - first) * sizeof(int);
}

// The number of blocks that elements first to last (first <= last) lie in, by halving: a range
// whose ends are as far apart as its length is one run; O(blocks * log(size)) look-ups.
template <class Queue>
std::uint32_t blocks(const Queue& queue, std::size_t first, std::size_t last) noexcept {
  if (first == last || one_run(queue, first, last)) return 1;
  const std::size_t middle = first + (last - first) / 2;
  const bool joined = one_run(queue, middle, middle + 1);
  return blocks(queue, first, middle) + blocks(queue, middle + 1, last) - (joined ? 1 : 0);
}

void fill_window() noexcept {
  const auto& cont = *static_cast<const std::deque<int>*>(watched);
  window.shape = 3;
  const std::size_t size = cont.size();
  const auto each = static_cast<std::size_t>(shown_at_each_end);
  const std::size_t shown = size <= 2 * each ? size : 2 * each;
  window.words[0] = static_cast<std::uint32_t>(size);
  window.words[1] = size == 0 ? 0 : blocks(cont, 0, size - 1);
  window.words[2] = static_cast<std::uint32_t>(shown);
  for (std::size_t i = 0; i < shown; ++i) {
    const std::size_t index = i < each || size <= 2 * each ? i : size - 2 * each + i;
    window.words[3 + i] = address_of(&cont[index]);
  }
}

#endif

}  // namespace

void conex::watch_container(const void* cont) noexcept { watched = cont; }

// The window, filled anew from the container as it is now.
extern "C" __attribute__((export_name("conex_view"))) const Window* conex_view() noexcept {
  if (watched == nullptr) {
    window.shape = 0;
  } else {
    fill_window();
  }
  return &window;
}
