#pragma once
// What the benchmarks share: a named series of timings, printed with its median, spread and every
// run, and the time a piece of work takes.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench
{

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

struct Series {
    std::string name;
    std::vector<double> ms;
};

// One line per series: name, median, spread (min-max) and every run, in milliseconds.
inline void Print(const std::vector<Series> &rows, int decimals = 1)
{
    for (const Series &s : rows) {
        if (s.ms.empty())
            continue;
        std::printf("  %-52s median %8.*f ms  spread %8.*f-%-8.*f runs:", s.name.c_str(), decimals,
                    Median(s.ms), decimals, *std::min_element(s.ms.begin(), s.ms.end()), decimals,
                    *std::max_element(s.ms.begin(), s.ms.end()));
        for (double m : s.ms)
            std::printf(" %.*f", decimals, m);
        std::printf("\n");
    }
    std::fflush(stdout);
}

// Milliseconds that `work` takes.
inline double Time(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// Waits `ms` milliseconds with the event loop running, and gives the time it was busy meanwhile:
// what a user waiting would feel of the timers and paints that came due.
inline double Busy(int ms)
{
    QElapsedTimer wall;
    wall.start();
    double busy = 0;
    while (wall.elapsed() < ms) {
        busy += Time([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
        QThread::msleep(1);
    }
    return busy;
}

} // namespace bench
