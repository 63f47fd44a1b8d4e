#pragma once
// What the edit benchmarks share beside the prose and medians of all window benchmarks: the way
// they time and print runs.
#include "../BenchSupport.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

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
