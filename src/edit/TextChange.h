#pragma once
// One change of a text: at `position`, `removed` characters went and `inserted` characters came
// in their place. Positions count UTF-16 code units; a line end is one '\n'.
#include <cstddef>

namespace kiv
{

struct TextChange {
    size_t position = 0;
    size_t removed = 0;
    size_t inserted = 0;
};

} // namespace kiv
