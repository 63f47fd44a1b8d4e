#pragma once
// What the edit benchmarks share: the prose they work on and the way they time and print runs.
#include <QByteArray>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Mail-like prose with LF line ends: sentences of common words, lines of at most 72 columns,
// paragraphs of four to nine lines.
QByteArray Prose(qsizetype bytes)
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

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

struct Series {
    std::string name;
    std::vector<double> ms;
};

void Print(const std::vector<Series> &rows)
{
    for (const Series &s : rows) {
        std::printf("  %-52s median %8.1f ms  spread %8.1f-%-8.1f runs:", s.name.c_str(), Median(s.ms),
                    *std::min_element(s.ms.begin(), s.ms.end()), *std::max_element(s.ms.begin(), s.ms.end()));
        for (double m : s.ms)
            std::printf(" %.1f", m);
        std::printf("\n");
    }
    std::fflush(stdout);
}

double Time(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

} // namespace
