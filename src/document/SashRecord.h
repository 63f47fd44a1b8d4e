#pragma once
// What a document remembers of its frame for the border adjustment: the frame as last seen, and
// the frame before and after the last change that happened while adjustments were not suspended.
// A frame is "plain" while its document is neither minimized nor maximized.
#include <QRect>

struct SashRecord {
    QRect seen;
    bool seenPlain = true;
    QRect before;
    bool beforePlain = true;
    QRect after;
    bool afterPlain = true;
};
