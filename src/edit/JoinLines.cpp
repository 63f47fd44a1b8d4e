#include "edit/JoinLines.h"

namespace kiv
{

void JoinLines(std::u16string &text)
{
    const size_t n = text.size();
    std::u16string out;
    out.reserve(n);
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
            out.push_back(c);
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
            out.push_back(u'\n');
            while (next < n && text[next] == u'\n') {
                out.push_back(u'\n');
                ++next;
                if (next < n && text[next] == u'\r')
                    ++next;
            }
            lastCopied = 0;
        } else {
            out.push_back(u' ');
        }
        // Two spaces after a sentence that ended a line, when the next line was indented.
        if (lastCopied == u'.' && next < n && text[next] == u' ')
            out.push_back(u' ');
        while (next < n && text[next] == u' ')
            ++next;
        i = next;
    }
    text = std::move(out);
}

} // namespace kiv
