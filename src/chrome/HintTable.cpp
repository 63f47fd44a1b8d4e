/*
 * Finds the hint for a command number by scanning a constant table from the top.
 */
#include "chrome/HintTable.h"

namespace kiv
{

namespace
{
// One row per tool-bar command; a command without a row has no hint.
constexpr Hint kHints[] = {
    {101, "Open a new file"},
    {102, "Open an existing file"},
    {105, "Save the current file"},
    {106, "Save the current file as..."},
    {103, "Close the top window"},
    {108, "Send ALL or SELECTED text to a printer"},
    {202, "Cut the selected text to the clipboard and then delete it"},
    {203, "Copy the selected text to the clipboard"},
    {205, "Paste the selected text from the clipboard into this file"},
    {801, "Display all editor windows in TILED fashion"},
    {802, "Display all editor windows in CASCADED fashion"},
    {308, "Maximize ALL open documents"},
    {307, "Minimize ALL open documents"},
    {208, "Search for text within the current document"},
    {850, "Switch to the NEXT open document"},
    {602, "Access the thesaurus, looking up the word under the cursor"},
    {603, "Check the current document for spelling errors"},
};
} // namespace

const char *HintText(int command)
{
    // The rows need no order by number; if a number stood in two rows, the first would win. The
    // text is a string literal, so the caller has nothing to free.
    for (const auto &h : kHints)
        if (h.command == command)
            return h.text;
    // The result is never null, so a caller can convert it to a QString without testing it first.
    return "";
}

} // namespace kiv
