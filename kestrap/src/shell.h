// The caller sees a C object whose first member is its operation table; the shell pairs that
// face with the C++ object behind it, so an operation gets back to its object without casts
// between unrelated layouts.
#pragma once

namespace kestrap {

template <class Face, class Impl>
struct Shell {
  Face face;
  Impl* impl;

  static Impl* of(Face* face) { return face ? reinterpret_cast<Shell*>(face)->impl : nullptr; }
};

}  // namespace kestrap
