/*
 * Start resets the window bounds, both crossings and ScanIndex. Each Scan works in two steps.
 * First it recomputes the level from the last levelWindow seconds of the whole signal. Then it
 * tests only the points from ScanIndex on, pairing falling crossings into periods. FirstCrossing
 * persists between calls, so a period can open in one Scan and close in a later one, and ScanIndex
 * moves to the end so no pair of points is tested twice.
 */
#include "sensors/calibrated/RateDetector.h"

#include "core/Functions.h"
#include "core/LogFile.h"
#include "platform/NumberFormat.h"

#include <algorithm>

void tRateDetector::Start()
{
    WindowMin = 10000;
    WindowMax = -10000;
    FirstCrossing = -1;
    SecondCrossing = -1;
    ScanIndex = m_rules.firstScanIndex;
}

std::vector<tRateDetector::Rate> tRateDetector::Scan(const std::vector<double> &x,
                                                     const std::vector<double> &y)
{
    std::vector<Rate> rates;
    const int count = int(std::min(x.size(), y.size()));
    // When scanAlways is set, points that arrived before the start time are marked as tested and
    // never examined. Otherwise ScanIndex stays put, and the first scan past the start time tests
    // those points too.
    if (count == 0 || x[count - 1] < m_rules.startTime) {
        if (m_rules.scanAlways)
            ScanIndex = count;
        return rates;
    }
    const double last = x[count - 1];
    WindowMin = 100000;
    WindowMax = -100000;
    // This walks back from the newest point and stops at the first point that is at least
    // levelWindow old, so x must be ascending. Example: last 40 and window 25 take the points with
    // x above 15.
    for (int i = count - 1; i >= 0 && last - x[i] < m_rules.levelWindow; --i) {
        WindowMin = std::min(WindowMin, y[i]);
        WindowMax = std::max(WindowMax, y[i]);
    }
    const double level = WindowMin + (WindowMax - WindowMin) * m_rules.levelFraction;
    // Example: min 16.2 and max 17.8 with fraction 0.5 give a level of 17.0, compared as 170 in
    // tenths.
    const double compared = m_rules.inTenths ? RoundInt(10 * level) : level;
    auto value = [&](int i) { return m_rules.inTenths ? double(RoundInt(10 * y[i])) : y[i]; };

    // The pair tested is (j-2, j-1), and the crossing is stamped at x[j-1]. The next call starts
    // at the old count, so the newest point is tested then.
    for (int j = std::max(ScanIndex, 2); j < count; ++j) {
        const double earlier = value(j - 2), later = value(j - 1);
        // Strictly above before and at or below after: a flat signal never crosses.
        if (!(earlier > compared && compared >= later))
            continue;
        const double t = x[j - 1];
        if (FirstCrossing < 0) {
            FirstCrossing = t;
            LogToProgramLog(QStringLiteral("min=") + FormatFloat(QStringLiteral("0.00"), WindowMin) +
                            QStringLiteral("\r\nmax=") + FormatFloat(QStringLiteral("0.00"), WindowMax) +
                            QStringLiteral("t1=") + FormatFloat(QStringLiteral("0.0000"), t));
            continue;
        }
        const double period = t - FirstCrossing;
        // A period that is too short skips this crossing but keeps the opening one, so a later
        // crossing can still close the period. With 0.5 and shortestIncluded, a period of exactly
        // 0.5 s counts.
        if (m_rules.shortestIncluded ? period < m_rules.shortestPeriod : period <= m_rules.shortestPeriod)
            continue;
        SecondCrossing = t;
        // Example: a period of 2.5 s gives 60 / 2.5 = 24 per minute.
        const Rate rate{FirstCrossing, SecondCrossing, 60 / period};
        QString line = QStringLiteral("t2=") + FormatFloat(QStringLiteral("0.0000"), t);
        if (m_rules.inTenths)
            line += QStringLiteral(" curr=") + QString::number(qint64(later)) + QStringLiteral(" prev=") +
                    QString::number(qint64(earlier)) + QStringLiteral(" freq") +
                    FormatFloat(QStringLiteral("0.0000"), rate.perMinute);
        LogToProgramLog(line);
        rates.push_back(rate);
        // Take crossings at 10, 13, 16 and 19 s. Unchained, they give the periods 10–13 and 16–19;
        // chained, they give 10–13, 13–16 and 16–19.
        FirstCrossing = m_rules.chained ? SecondCrossing : -1;
    }
    ScanIndex = count;
    return rates;
}
