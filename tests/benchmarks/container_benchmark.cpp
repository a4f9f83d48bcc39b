// The array containers beside std::deque, operation by operation.
//
// Every benchmark is one template over the container type, registered for TConArr,
// ConArr<int>, ConArr<Book> and std::deque of both element kinds:
//   push_back      N push_backs into a new container (and its release)
//   push_pop_back  N push_backs, then N pop_backs
//   walk           begin to end over N elements with the postfix ++, as the menu's show does
//   push_front     N push_fronts into a new container: each moves every element already held,
//                  so the array containers take time quadratic in N; the _BigO row gives the
//                  time fitted to N^2 for them and to N for std::deque, and the _RMS row how
//                  far the times lie from that fit
// Arguments run from 10^3 to 10^6 elements, push_front's only as far as a run stays within a
// few seconds.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <type_traits>
#include <utility>

#include "conex/containers/book.h"
#include "conex/containers/conarr.h"
#include "conex/containers/tconarr2.h"

using namespace conex;

namespace {

template <class Container>
using element_of =
    std::remove_cv_t<std::remove_reference_t<decltype(*std::declval<Container&>().begin())>>;

// Sixteen different values to push, so that no store is of a constant.
template <class E>
struct Values;

template <>
struct Values<int> {
  int items[16];
  Values() {
    for (int i = 0; i < 16; ++i) items[i] = i * 7919 - 50000;
  }
  static std::int64_t weigh(const int& value) { return value; }
};

template <>
struct Values<Book> {
  Book items[16]{};
  Values() {
    for (int i = 0; i < 16; ++i) {
      std::snprintf(items[i].title, sizeof items[i].title, "Band %d der Reihe", i);
      std::snprintf(items[i].author, sizeof items[i].author, "Autorin %d", i);
    }
  }
  static std::int64_t weigh(const Book& book) { return book.title[5] + book.author[8]; }
};

template <class Container>
void fill_back(Container& cont, const Values<element_of<Container>>& values, int n) {
  for (int i = 0; i < n; ++i) cont.push_back(values.items[i & 15]);
}

void count_items(benchmark::State& state, int n) {
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}

template <class Container>
void push_back(benchmark::State& state) {
  const Values<element_of<Container>> values;
  const auto n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Container cont;
    fill_back(cont, values, n);
    benchmark::DoNotOptimize(cont.back());
  }
  count_items(state, n);
}

template <class Container>
void push_pop_back(benchmark::State& state) {
  const Values<element_of<Container>> values;
  const auto n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Container cont;
    fill_back(cont, values, n);
    while (!cont.empty()) cont.pop_back();
    benchmark::DoNotOptimize(cont.empty());
  }
  count_items(state, n);
}

template <class Container>
void walk(benchmark::State& state) {
  const Values<element_of<Container>> values;
  const auto n = static_cast<int>(state.range(0));
  Container cont;
  fill_back(cont, values, n);
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (auto show = cont.begin(); show != cont.end(); show++) sum += values.weigh(*show);
    benchmark::DoNotOptimize(sum);
  }
  count_items(state, n);
}

template <class Container>
void push_front(benchmark::State& state) {
  const Values<element_of<Container>> values;
  const auto n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Container cont;
    for (int i = 0; i < n; ++i) cont.push_front(values.items[i & 15]);
    benchmark::DoNotOptimize(cont.front());
  }
  count_items(state, n);
}

// The four benchmarks of one container type; push_front up to `front_limit` elements, its
// times fitted to `front_growth`.
template <class Container>
void register_container(const char* name, int front_limit, benchmark::BigO front_growth) {
  const std::pair<const char*, void (*)(benchmark::State&)> back_side[] = {
      {"push_back", push_back<Container>},
      {"push_pop_back", push_pop_back<Container>},
      {"walk", walk<Container>}};
  for (const auto& [operation, function] : back_side) {
    benchmark::RegisterBenchmark((std::string(operation) + "<" + name + ">").c_str(), function)
        ->RangeMultiplier(10)
        ->Range(1000, 1000000)
        ->Unit(benchmark::kMicrosecond);
  }
  auto* front = benchmark::RegisterBenchmark((std::string("push_front<") + name + ">").c_str(),
                                             push_front<Container>);
  for (int n = 1000; n <= front_limit; n *= 2) front->Arg(n);
  front->Unit(benchmark::kMicrosecond)->Complexity(front_growth);
}

}  // namespace

int main(int argc, char** argv) {
  register_container<TConArr>("TConArr", 128000, benchmark::oNSquared);
  register_container<ConArr<int>>("ConArr<int>", 128000, benchmark::oNSquared);
  register_container<ConArr<Book>>("ConArr<Book>", 32000, benchmark::oNSquared);
  register_container<std::deque<int>>("deque<int>", 1024000, benchmark::oN);
  register_container<std::deque<Book>>("deque<Book>", 1024000, benchmark::oN);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
