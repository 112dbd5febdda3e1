// Positions counted from 1, as the suite's routines count characters,
// traces, slots and records, on the zero-based containers that hold them.
#pragma once

#include <cstddef>

namespace plat {

// The zero-based index of one-based position I (I is 1 or more).
constexpr std::size_t at1(int i) { return static_cast<std::size_t>(i - 1); }

}  // namespace plat
