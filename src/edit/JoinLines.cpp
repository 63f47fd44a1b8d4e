#include "edit/JoinLines.h"

namespace kiv
{

void JoinLines(std::u16string &text)
{
    // The result is written over the text as it is read: every character written pays for one
    // read (a line end for its space or LF, an indentation space for the second space after a
    // period), so the write position never passes the read position.
    const size_t n = text.size();
    size_t out = 0;
    char16_t lastCopied = 0; // 0: nothing copied since the last paragraph break
    size_t i = 0;
    while (i < n && text[i] == u' ')
        ++i;
    while (i < n) {
        const char16_t c = text[i];
        if (c == u'\r') {
            ++i;
            continue;
        }
        if (c != u'\n') {
            text[out++] = c;
            lastCopied = c;
            ++i;
            continue;
        }
        // A line end: look past it and past one CR after it.
        size_t next = i + 1;
        if (next < n && text[next] == u'\r')
            ++next;
        if (next < n && text[next] == u'\n') {
            // A paragraph break: every line end of the run stays.
            text[out++] = u'\n';
            while (next < n && text[next] == u'\n') {
                text[out++] = u'\n';
                ++next;
                if (next < n && text[next] == u'\r')
                    ++next;
            }
            lastCopied = 0;
        } else {
            text[out++] = u' ';
        }
        // Two spaces after a sentence that ended a line, when the next line was indented.
        if (lastCopied == u'.' && next < n && text[next] == u' ') {
            text[out++] = u' ';
            ++next;
        }
        while (next < n && text[next] == u' ')
            ++next;
        i = next;
    }
    text.resize(out);
}

} // namespace kiv
