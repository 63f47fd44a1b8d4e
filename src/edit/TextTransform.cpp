#include "edit/TextTransform.h"

#include "edit/CaseTransform.h"
#include "edit/JoinLines.h"
#include "edit/ParagraphFormat.h"

#include <climits>

namespace kiv {
namespace {

int ClampToInt(long value)
{
    return static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}

} // namespace

bool TransformText(std::u16string &text, int operation, int width, int indent)
{
    if (text.empty())
        return false;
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
        WrapText(text, ClampToInt(static_cast<long>(width) - indent));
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
