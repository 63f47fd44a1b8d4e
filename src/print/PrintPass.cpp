#include "print/PrintPass.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace kiv
{

namespace
{

// The line number column, "%5ld ": five columns that widen for numbers past 99999.
std::string NumberColumn(long number)
{
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%5ld ", number);
    return std::string(buffer, static_cast<size_t>(n));
}

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

// Where the first piece of `line` ends when at most `room` characters fit: after the last space
// that fits (the space itself is dropped), else after `room` characters, keeping a surrogate
// pair whole. Answers (piece length, characters consumed).
std::pair<size_t, size_t> Break(std::u16string_view line, size_t room)
{
    if (line.size() <= room)
        return {line.size(), line.size()};
    for (size_t s = room; s >= 1; --s)
        if (line[s] == u' ')
            return {s, s + 1};
    size_t cut = room;
    if (IsHighSurrogate(line[cut - 1]))
        cut = cut > 1 ? cut - 1 : cut + 1;
    return {cut, cut};
}

struct Row {
    long number;       // the line's number in the whole document, from 1
    bool continuation; // a later piece of a wrapped line
};

} // namespace

std::string PrintPass(std::u16string_view text, const PrintOptions &options, Encoding encoding,
                      size_t selectionStart, size_t selectionEnd)
{
    std::vector<size_t> starts{0};
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == u'\n')
            starts.push_back(i + 1);
    const auto lineOf = [&](size_t p) {
        return static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), p) - starts.begin()) - 1;
    };
    const auto lineText = [&](size_t n) {
        const size_t end = n + 1 < starts.size() ? starts[n + 1] - 1 : text.size();
        return text.substr(starts[n], end - starts[n]);
    };

    size_t first = 0;
    size_t last = starts.size() - 1;
    if (last > 0 && starts[last] == text.size())
        --last; // the line after the final line end holds nothing
    if (options.source == 1 && selectionStart < selectionEnd) {
        const size_t end = std::min(selectionEnd, text.size());
        first = lineOf(std::min(selectionStart, text.size()));
        last = lineOf(end);
        if (last > first && starts[last] == end)
            --last;
    }

    // The pieces of the printed lines, one row each, encoded in one go so that every line is
    // written in the same character set.
    const bool numbered = options.numberLines != 0;
    std::u16string flow;
    std::vector<Row> rows;
    for (size_t n = first; n <= last; ++n) {
        const long number = static_cast<long>(n) + 1;
        const long used =
            options.leftMargin + (numbered ? static_cast<long>(NumberColumn(number).size()) : 0);
        const long room = options.width - used;
        std::u16string_view rest = lineText(n);
        bool continuation = false;
        do {
            const auto [length, consumed] =
                room > 0 ? Break(rest, static_cast<size_t>(room)) : std::pair{rest.size(), rest.size()};
            flow.append(rest.substr(0, length));
            flow.push_back(u'\n');
            rows.push_back({number, continuation});
            rest.remove_prefix(consumed);
            continuation = true;
        } while (!rest.empty());
    }
    const std::string bytes = EncodeText(flow, encoding, LineEnd::Lf);

    const int perPage = std::max(1, options.pageLength - options.topMargin);
    std::string out;
    out.reserve(bytes.size() + rows.size() * (2 + options.leftMargin + (numbered ? 6 : 0)));
    int onPage = -1; // no page begun
    size_t at = 0;
    for (const Row &row : rows) {
        if (onPage < 0 || onPage >= perPage) {
            if (onPage >= 0)
                out += "\f\r\n";
            for (int i = 0; i < options.topMargin; ++i)
                out += "\r\n";
            onPage = 0;
        }
        out.append(options.leftMargin, ' ');
        if (numbered) {
            const std::string column = NumberColumn(row.number);
            if (row.continuation)
                out.append(column.size(), ' ');
            else
                out += column;
        }
        const size_t end = bytes.find('\n', at);
        out.append(bytes, at, end - at);
        out += "\r\n";
        at = end + 1;
        ++onPage;
    }
    return out;
}

} // namespace kiv
