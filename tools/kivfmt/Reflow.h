#pragma once
// kivfmt reflow: quoted mail re-wrapped level by level, the bytes' encoding and line ends kept.
#include <string>
#include <string_view>

namespace kiv
{

// `bytes` re-wrapped at `width` (ReflowQuoted): UTF-8 stays UTF-8, anything else is read and
// written as ISO 8859-1, and every line end (CR LF, LF or CR) stays as it was.
std::string ReflowBytes(std::string_view bytes, int width);

} // namespace kiv
