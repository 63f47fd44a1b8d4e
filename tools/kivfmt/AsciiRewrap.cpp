#include "AsciiRewrap.h"

#include "platform/ByteScan.h"

#include "edit/ParagraphFormat.h"
#include "edit/QuotePrefix.h"

#include <algorithm>
#include <cstring>

namespace kiv
{
namespace
{

// As the engine's rewrap: widths are 16-bit settings, and a paragraph this much shorter than the
// width still has its closing tilde replaced.
constexpr long SmallestWidth = -32768;
constexpr long LargestWidth = 32767;
constexpr long TildeSlack = 12;
// QuotePrefixLength reads no further than the 11th character of a line (the ruler test).
constexpr size_t QuoteLookahead = 11;

bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

} // namespace

AsciiRewrap::AsciiRewrap(int width)
    : width_(EffectiveWrapWidth(static_cast<int>(std::clamp<long>(width, SmallestWidth, LargestWidth))))
{
}

std::string_view AsciiRewrap::Rewrap(std::string_view bytes)
{
    JoinLines(bytes);
    WrapLines();
    return text_;
}

void AsciiRewrap::JoinLines(std::string_view in)
{
    // The engine reads every line end as CR LF and skips the CR; here a CR LF, an LF or a lone CR
    // is one line end of one or two bytes. The output is never longer than the input.
    const size_t n = in.size();
    text_.resize(n);
    char *out = text_.data();
    const auto lineEndLength = [&](size_t j) -> size_t {
        return in[j] == '\r' && j + 1 < n && in[j + 1] == '\n' ? 2 : 1;
    };
    char lastCopied = 0; // 0: nothing copied since the last paragraph break
    size_t i = 0;
    while (i < n && in[i] == ' ')
        ++i;
    while (i < n) {
        if (!IsLineEnd(in[i])) {
            // The rest of the line, as it is.
            const size_t j = FindLineEnd(in, i + 1);
            std::memcpy(out, in.data() + i, j - i);
            out += j - i;
            lastCopied = in[j - 1];
            i = j;
            continue;
        }
        size_t next = i + lineEndLength(i);
        if (next < n && IsLineEnd(in[next])) {
            // A paragraph break: every line end of the run stays.
            *out++ = '\n';
            while (next < n && IsLineEnd(in[next])) {
                *out++ = '\n';
                next += lineEndLength(next);
            }
            lastCopied = 0;
        } else {
            *out++ = ' ';
        }
        // Two spaces after a sentence that ended a line, when the next line was indented.
        if (lastCopied == '.' && next < n && in[next] == ' ') {
            *out++ = ' ';
            ++next;
        }
        while (next < n && in[next] == ' ')
            ++next;
        i = next;
    }
    text_.resize(static_cast<size_t>(out - text_.data()));
}

size_t AsciiRewrap::QuotePrefixAt(size_t start) const
{
    char16_t line[QuoteLookahead];
    const size_t length = std::min(QuoteLookahead, text_.size() - start);
    std::copy_n(text_.data() + start, length, line);
    return QuotePrefixLength(std::u16string_view(line, length));
}

void AsciiRewrap::WrapLines()
{
    // The engine's WrapText, step for step, on bytes.
    const long w = width_;
    const long n = static_cast<long>(text_.size());
    char *text = text_.data();
    long col = 1;      // column of text[i] in its output line, from 1; 0 right after a line end
    long count = 1;    // characters examined since the last line end, re-examined ones again
    long wordEnd = -1; // last non-space character of the current line
    long breakAt = -1; // last character of the word before the latest run of spaces
    for (long i = 0; i < n; ++i, ++col, ++count) {
        if (col >= 2) {
            // Within the width nothing is broken and no line starts, so these steps only move
            // the word and break marks; taken in one tight loop, they are most of the text.
            const long last = std::min(n, i + std::max(0L, w - col + 1));
            while (i < last && text[i] != '\n') {
                if (text[i] == ' ')
                    breakAt = wordEnd;
                else
                    wordEnd = i;
                ++i, ++col, ++count;
            }
            if (i >= n)
                break;
        }
        if (col == 1)
            wordEnd = breakAt = -1;
        if (text[i] == '\n') {
            if (count >= w - TildeSlack && count > 1 && i > 0 && text[i - 1] == '~')
                text[i - 1] = ' ';
            col = count = 0;
        }
        if (col == 1 && QuotePrefixAt(static_cast<size_t>(i)) != 0) {
            const void *lf = std::memchr(text + i, '\n', static_cast<size_t>(n - i));
            i = lf ? static_cast<const char *>(lf) - text : n;
            col = count = 0;
            continue;
        }
        if (col != 0) {
            if (text[i] == ' ')
                breakAt = wordEnd;
            else
                wordEnd = i;
        }
        if (col > w && breakAt != -1) {
            long runEnd = breakAt + 1;
            while (runEnd < n && text[runEnd] == ' ')
                ++runEnd;
            if (runEnd < n && text[runEnd] == '\n') {
                // The spaces run up to a paragraph break, which ends the line anyway.
                col += runEnd - 1 - i;
                count += runEnd - 1 - i;
                i = runEnd - 1;
                continue;
            }
            i = runEnd - 1;
            text[i] = '\n';
            col = 0;
        }
    }
}

} // namespace kiv
