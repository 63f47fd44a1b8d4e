#include "edit/ParagraphFormat.h"

#include "edit/QuotePrefix.h"

#include <algorithm>

namespace kiv
{
namespace
{

constexpr int DefaultWrapBase = 76;
constexpr long TildeSlack = 12;

size_t NextLineEndOrEnd(std::u16string_view text, size_t from)
{
    const size_t lf = text.find(u'\n', from);
    return lf == std::u16string_view::npos ? text.size() : lf;
}

} // namespace

int EffectiveWrapWidth(int width)
{
    return width <= 0 ? DefaultWrapBase + width : width;
}

void WrapText(std::u16string &text, int width)
{
    // A width that works out below 0 wraps as 0 does, a word to a line: below 0 the line end
    // itself would count as too far and the pass would walk back and forth for ever.
    const long w = std::max(0, EffectiveWrapWidth(width));
    const long n = static_cast<long>(text.size());
    const std::u16string_view view = text;
    long col = 1;      // column of text[i] in its output line, from 1; 0 right after a line end
    long count = 1;    // characters examined since the last line end, re-examined ones again
    long wordEnd = -1; // last non-space character of the current line
    long breakAt = -1; // last character of the word before the latest run of spaces
    for (long i = 0; i < n; ++i, ++col, ++count) {
        if (col == 1)
            wordEnd = breakAt = -1;
        if (text[i] == u'\n') {
            if (count >= w - TildeSlack && count > 1 && i > 0 && text[i - 1] == u'~')
                text[i - 1] = u' ';
            col = count = 0;
        }
        if (col == 1 && QuotePrefixLength(view.substr(static_cast<size_t>(i))) != 0) {
            i = static_cast<long>(NextLineEndOrEnd(view, static_cast<size_t>(i)));
            col = count = 0;
            continue;
        }
        if (col != 0) {
            if (text[i] == u' ')
                breakAt = wordEnd;
            else
                wordEnd = i;
        }
        if (col > w && breakAt != -1) {
            long runEnd = breakAt + 1;
            while (runEnd < n && text[runEnd] == u' ')
                ++runEnd;
            if (runEnd < n && text[runEnd] == u'\n') {
                // The spaces run up to a paragraph break, which ends the line anyway: turning
                // one of them into a line end would add a blank line. Walk on to the break.
                col += runEnd - 1 - i;
                count += runEnd - 1 - i;
                i = runEnd - 1;
                continue;
            }
            i = runEnd - 1;
            text[i] = u'\n';
            col = 0;
        }
    }
}

std::u16string IndentText(std::u16string_view text, int indent)
{
    const std::u16string pad(static_cast<size_t>(indent > 0 ? indent : 0), u' ');
    const size_t n = text.size();
    auto skipCr = [&](size_t j) {
        while (j < n && text[j] == u'\r')
            ++j;
        return j;
    };
    std::u16string out;
    out.reserve(n + pad.size() * 8);
    const size_t first = skipCr(0);
    if (!(first < n && text[first] == u'\n'))
        out.append(pad);
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c == u'\r')
            continue;
        out.push_back(c);
        if (c == u'\n') {
            const size_t next = skipCr(i + 1);
            if (!(next < n && text[next] == u'\n'))
                out.append(pad);
        }
    }
    return out;
}

} // namespace kiv
