/*
 * Dispatches one numbered text command to the transformation that carries it out, changing the
 * caller's string in place. An empty text is turned away before the switch and an unknown number
 * falls to its default, so both return false with the text untouched. A true result says that an
 * operation ran, not that the text now differs.
 */
#include "edit/TextTransform.h"

#include "edit/CaseTransform.h"
#include "edit/JoinLines.h"
#include "edit/ParagraphFormat.h"

#include <algorithm>

namespace kiv
{
namespace
{

// Widths and indents are 16-bit numbers in the editor's settings; larger ones would only ask for
// absurd amounts of padding.
constexpr long SmallestSetting = -32768;
constexpr long LargestSetting = 32767;

int ClampToSetting(long value)
{
    return static_cast<int>(std::clamp(value, SmallestSetting, LargestSetting));
}

} // namespace

bool TransformText(std::u16string &text, int operation, int width, int indent)
{
    if (text.empty())
        return false;
    width = ClampToSetting(width);
    indent = ClampToSetting(indent);
    switch (operation) {
    case RemoveCrOperation:
        JoinLines(text);
        return true;
    case RewrapOperation:
        JoinLines(text);
        WrapText(text, width);
        return true;
    case IndentOperation:
        JoinLines(text);
        // Width 70 with indent 5 wraps at 65, leaving room for the indent added next. Both were
        // clamped first, so the difference is at most 65535 and cannot overflow.
        WrapText(text, width - indent);
        text = IndentText(text, indent);
        return true;
    case UpperCaseOperation:
        ToUpperCase(text);
        return true;
    case LowerCaseOperation:
        ToLowerCase(text);
        return true;
    case MixedCaseOperation:
        ToMixedCase(text);
        return true;
    case ToggleCaseOperation:
        ToggleCase(text);
        return true;
    case Rot13Operation:
        Rot13(text);
        return true;
    default:
        return false;
    }
}

} // namespace kiv
