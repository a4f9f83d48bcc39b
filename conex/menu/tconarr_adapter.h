#pragma once

#include "conex/containers/tconarr.h"

namespace conex {

// The module's one container in the shape the menu drives: a stateless handle whose calls go
// to the module, and whose positions advance with the module's `next`.
struct TConArrModule {
  class position {
   public:
    explicit position(Book* book) noexcept : book_(book) {}
    bool operator!=(const position& other) const noexcept { return book_ != other.book_; }
    const Book& operator*() const noexcept { return *book_; }
    position operator++(int) noexcept {
      const position before = *this;
      book_ = tconarr::next(book_);
      return before;
    }

   private:
    Book* book_;
  };

  void push_front(const Book& book) { tconarr::push_front(&book); }
  void push_back(const Book& book) { tconarr::push_back(&book); }
  void pop_front() { tconarr::pop_front(); }
  void pop_back() { tconarr::pop_back(); }
  const Book& front() { return *tconarr::front(); }
  const Book& back() { return *tconarr::back(); }
  bool empty() { return tconarr::empty() != 0; }
  position begin() { return position(tconarr::begin()); }
  position end() { return position(tconarr::end()); }
};

}  // namespace conex
