#pragma once
// The editor's rewrap of a whole input at once, as kivfmt did it before it streamed: the reference
// that the streaming rewrap must match byte for byte, in the tests and in the benchmark.
#include "StreamText.h"
#include "edit/TextTransform.h"

#include <string>

inline std::string RewrapWhole(const std::string &bytes, int width)
{
    kiv::StreamText input = kiv::DecodeStreamBytes(bytes, kiv::LineEnds::CrLf);
    if (!kiv::TransformText(input.text, kiv::RewrapOperation, width, 4))
        input.text.clear();
    std::string out;
    kiv::EncodeWithLfLineEnds(input.text, input.utf8, out);
    return out;
}
