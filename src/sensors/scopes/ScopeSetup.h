#pragma once
// What the two-channel oscilloscopes are told for a set of dialog values: the commands in
// the order the sensor takes them, the period, the sweep length and the samples before
// the trigger. The set-up is checked as a whole first: a refused set-up throws with the
// user's message and nothing of it is sent.
#include <QString>
#include <array>
#include <vector>

struct ScopeSettings {
    int mode = 0;              // "АВТО", "ЖДУЩИЙ", "ОДНОКРАТНЫЙ"; -1 none
    int sweep = 0;             // item of the sweep list; -1 none
    QString sweepText = "0.1"; // its text
    int startChannel = 0;      // trigger channel item
    QString level = "0";       // trigger level as typed
    int direction = 0;         // 0 rising
    int startPosition = 0;     // trigger position, divisions from the left edge
    std::array<bool, 2> channel{true, true};
    // Voltage oscilloscopes only:
    std::array<int, 2> gain{2, 2};     // sensitivity items
    std::array<int, 2> coupling{0, 0}; // 0 DC, 1 AC; -1 none
};

struct ScopeCommand {
    QString text;
    int replySize = 0;
    bool operator==(const ScopeCommand &) const = default;
};

struct ScopeSetupPlan {
    std::vector<ScopeCommand> commands;
    int period = 20;
    int packetSize = 0;
    int historySize = 0;
    QString levelText; // what the level box shows afterwards
};

// The two-channel oscilloscope: the level is a converter code; a text that is no integer
// stands for 2048, an integer outside 0..4095 is refused.
ScopeSetupPlan PlanTwoChannelSetup(const ScopeSettings &settings);
// The voltage oscilloscope: the level is in volts on the trigger channel's range, and the
// box shows back the level the sensor will use; a level that is no number, or a trigger
// channel without a sensitivity, is refused.
ScopeSetupPlan PlanVoltageSetup(const ScopeSettings &settings);
