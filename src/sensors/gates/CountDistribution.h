#pragma once
// The frequency distribution of pulse counts: each count value with how often it occurred
// and its share of all values in percent, and their mean. Made from the pulse-counter
// window's export lines (a header, then a group number, a tab and a count per line); a
// count that is no integer counts as -1.
#include <QStringList>
#include <vector>

struct CountDistribution {
    struct Row {
        int n;          // count value
        int count;      // how many values had it
        double percent; // count * 100 / number of values
        bool operator==(const Row &) const = default;
    };
    std::vector<Row> rows; // by ascending count value
    double mean = 0;
    int values = 0;

    // Empty (no rows) for fewer than two lines.
    static CountDistribution FromLines(const QStringList &lines);
};
