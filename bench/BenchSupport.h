#pragma once
// What the window benchmarks share: mail-like prose to work on, and the timings of one measured
// thing across the rounds with their median.
#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

struct Series {
    std::string name;
    std::vector<double> ms;
};

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

// Mail-like prose with LF line ends: sentences of common words, lines of at most 72 columns,
// paragraphs of four to nine lines.
inline QByteArray Prose(qsizetype bytes)
{
    static const char *words[] = {"the",   "quick",      "reply",   "to",         "your", "message",
                                  "about", "tomorrow's", "meeting", "and",        "our",  "plans",
                                  "for",   "writing",    "better",  "plain-text", "mail", "which",
                                  "we",    "discussed",  "last",    "week",       "in",   "Berlin"};
    QByteArray out;
    out.reserve(bytes + 128);
    unsigned seed = 12345;
    int column = 0, lines = 0, paragraph = 6;
    while (out.size() < bytes) {
        seed = seed * 1103515245 + 12345;
        const char *w = words[(seed >> 16) % (sizeof words / sizeof *words)];
        const int n = static_cast<int>(std::strlen(w));
        if (column + n + 1 > 72) {
            out += '\n';
            column = 0;
            if (++lines == paragraph) {
                out += '\n';
                lines = 0;
                paragraph = 4 + static_cast<int>((seed >> 8) % 6);
            }
        }
        out.append(w, n).append(' ');
        column += n + 1;
    }
    out += '\n';
    return out;
}
