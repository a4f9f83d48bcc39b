#pragma once

class Console;

// What the menu needs of an element kind: reading one element from the console (prompt
// included; false when the input ended first, nothing then stored) and printing one, line end
// included.
template <class Element>
struct ElementKind {
  bool (*read)(Console&, Element&);
  void (*print)(Console&, const Element&);
};
