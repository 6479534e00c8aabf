// The one index helper: the records' tables are std::arrays indexed by the
// 1-based numbers zub counts with (voices, notes, bars, systems, columns),
// held in ints.
#pragma once

#include <cstddef>

namespace base {

// A record number as an index of its table.
constexpr std::size_t at(int i) { return static_cast<std::size_t>(i); }

}  // namespace base
