#pragma once

// A double-ended sequence of ints in one heap block of `capacity` slots, which grows by 10 slots
// when full and never shrinks; front operations move every other element by one slot.
//
// Invariants: 0 <= count <= capacity; capacity is a multiple of 10; slots 0 to count - 1 hold
// the elements, front first; elements is null until the first push. Any push or pop invalidates
// iterators and references into the container.
class TConArr {
 public:
  // A position in the block: a plain pointer to a slot.
  class iterator {
   public:
    explicit iterator(int* slot) noexcept : current(slot) {}
    bool operator!=(const iterator& other) const noexcept { return current != other.current; }
    int& operator*() const noexcept { return *current; }
    iterator operator++(int) noexcept {
      const iterator before = *this;
      ++current;
      return before;
    }

   private:
    int* current;
  };

  TConArr() noexcept = default;
  ~TConArr();
  TConArr(const TConArr&) = delete;
  TConArr& operator=(const TConArr&) = delete;

  void push_front(const int& value);
  void push_back(const int& value);
  void pop_front();  // requires count != 0
  void pop_back();   // requires count != 0
  int& front();      // requires count != 0
  int& back();       // requires count != 0
  bool empty() const noexcept { return count == 0; }
  iterator begin() noexcept { return iterator(elements); }
  iterator end() noexcept { return iterator(elements + count); }

 private:
  friend struct ContainerInspector;  // lets tests read and set the fields

  void make_room();
  void check_memory(const int* block);

  int* elements = nullptr;
  int capacity = 0;
  int count = 0;
};
