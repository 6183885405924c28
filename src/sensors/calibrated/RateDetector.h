#pragma once
// Rate of a periodic signal from the times it falls through a level: the level lies between
// the smallest and largest value of the signal's recent past, a period runs from one
// falling crossing to a later one, and its rate is 60 / period per minute. The breathing
// and pulse windows differ only in the rules.
#include <vector>

struct RateRules {
    double startTime = 25;      // no detection before the last signal time reaches it
    double levelWindow = 25;    // seconds of signal (back from the newest) that set the level
    double levelFraction = 0.5; // level = min + (max - min) * fraction
    bool inTenths = true;       // level and values rounded to tenths before comparing
    double shortestPeriod = 0.5;
    bool shortestIncluded = true; // a period of exactly shortestPeriod counts
    bool chained = false;         // the closing crossing opens the next period
    int firstScanIndex = 2;
    bool scanAlways = false; // points that came before the start time are never tested
};

class tRateDetector
{
public:
    struct Rate {
        double opening = 0; // time of the crossing that opened the period
        double closing = 0;
        double perMinute = 0;
    };

    explicit tRateDetector(const RateRules &rules) : m_rules(rules) { Start(); }

    // The state of a new run.
    void Start();
    // Tests the signal points not tested yet (x ascending) and returns the rates of the
    // periods they closed, in order.
    std::vector<Rate> Scan(const std::vector<double> &x, const std::vector<double> &y);

    const RateRules &Rules() const { return m_rules; }
    double WindowMin = 10000;
    double WindowMax = -10000;
    double FirstCrossing = -1;
    double SecondCrossing = -1;
    int ScanIndex = 2;

private:
    RateRules m_rules;
};
