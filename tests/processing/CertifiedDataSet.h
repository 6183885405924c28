#pragma once
// Reading the certified regression data sets kept in tests/processing/data, shared by the
// tests that check fits against them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// A data set of the NIST Statistical Reference Datasets for linear regression (StRD),
// as shipped by Debian's gretl-data package (/usr/share/gretl/data/nist/), file untouched:
// the certified parameter estimates and their standard deviations, and the data lines.
struct tCertifiedSet {
    std::vector<double> x, y;
    std::map<std::string, double> estimate, deviation; // by parameter name, B0 and B1
};

inline tCertifiedSet ReadCertifiedSet(const std::string &name)
{
    std::ifstream file(std::string(VELTRIN_TEST_DATA_DIR) + "/data/" + name);
    EXPECT_TRUE(file.is_open()) << name;
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line.substr(0, line.find('\r')));

    tCertifiedSet set;
    int first = 0, last = 0;
    const std::regex dataLines(R"(^\s+Data\s+\(lines (\d+) to (\d+)\))");
    const std::regex parameter(R"(^\s+(B\d)\s+(\S+)\s+(\S+)\s*$)");
    for (const std::string &line : lines) {
        std::smatch m;
        if (std::regex_search(line, m, dataLines)) {
            first = std::stoi(m[1]);
            last = std::stoi(m[2]);
        } else if (std::regex_match(line, m, parameter)) {
            set.estimate[m[1]] = std::stod(m[2]);
            set.deviation[m[1]] = std::stod(m[3]);
        }
    }
    for (int i = first; i <= last && i <= int(lines.size()); ++i) {
        std::istringstream values(lines[i - 1]);
        double y, x;
        values >> y >> x;
        set.y.push_back(y);
        set.x.push_back(x);
    }
    return set;
}

// Log relative error: the count of significant digits on which two values agree.
inline double AgreeingDigits(double value, double certified)
{
    if (value == certified)
        return 16;
    return -std::log10(std::fabs(value - certified) / std::fabs(certified));
}
