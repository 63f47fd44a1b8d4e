#pragma once
// The one entry point of the Format menu's text commands and the paragraph form's buttons.
#include <string>

namespace kiv
{

// The operation numbers, as the command table passes them.
enum TextOperation : int {
    RemoveCrOperation = 0, // JoinLines
    RewrapOperation = 2,   // JoinLines, WrapText at the width
    IndentOperation = 4,   // JoinLines, WrapText at width - indent, IndentText by indent
    UpperCaseOperation = 10,
    LowerCaseOperation = 11,
    MixedCaseOperation = 12,
    ToggleCaseOperation = 13,
    Rot13Operation = 14,
};

// Applies `operation` to `text`, the selection read with CR LF line ends ("\r\n"). The case
// operations keep the line ends as they are; the others give LF line ends. The caller inserts the
// result with CRs dropped (LF format). Returns false, leaving the text alone, for an empty text or
// an operation number not in TextOperation. `width` and `indent` are read by Rewrap and Indent
// only, each taken into -32768..32767 (the settings' range); a width of 0 or less means 76 plus
// the width (after the indent is taken off).
// Time is linear in the text's length.
bool TransformText(std::u16string &text, int operation, int width, int indent);

} // namespace kiv
