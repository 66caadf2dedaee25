#pragma once

// Timing helpers the benchmark programs share: every figure is a median of rounds, so one
// slow round on a busy machine does not decide it.

#include <QElapsedTimer>
#include <QList>

#include <algorithm>
#include <functional>

namespace bench {

inline double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The value below which the share `p` (0 to 1) of the values lie.
inline double percentile(QList<double> values, double p)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(qMin(values.size() - 1, qsizetype(p * double(values.size()))));
}

inline double median(const QList<double> &values)
{
    return percentile(values, 0.5);
}

// Runs `run` `rounds` times, `reset` before each round outside the clock.
inline double medianMs(int rounds, const std::function<void()> &run,
                       const std::function<void()> &reset = {})
{
    QList<double> times;
    for (int i = 0; i < rounds; ++i) {
        if (reset)
            reset();
        QElapsedTimer timer;
        timer.start();
        run();
        times << msSince(timer);
    }
    return median(times);
}

} // namespace bench
