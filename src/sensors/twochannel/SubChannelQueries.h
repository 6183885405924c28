#pragma once
// The request sequences of a sensor with two sub-channels behind one switch command
// ("<key>=n"): the replies that follow a switch belong to that sub-channel, so every read of
// a sub-channel's settings starts with its switch.
#include <QString>
#include <functional>
#include <optional>

class TfmMeasureMDI;

class SubChannelQueries
{
public:
    using Step = std::function<void()>;

    SubChannelQueries(TfmMeasureMDI &window, QString key);

    // "<key>=n", without a reply.
    void Select(int n) const;
    // Start-up: the converter's reference and drop, then per sub-channel its mode, limits,
    // table and the model's own queries (`extras`).
    void SendInit(const Step &extras) const;
    // The user chose sub-channel n: its limits and table, with the model's queries right
    // after the switch (`lead`) and after the table (`extras`).
    void SendChange(int n, const Step &lead, const Step &extras) const;
    // A mode reply changes the conversion of both sub-channels: the limits of both are read
    // again, the shown one (`shown`, 0 or 1; other values read none) last so that its range
    // is the one in force, each followed by `afterEach`; then the sampling limits.
    void SendModeRereads(int shown, const Step &afterEach) const;

    // The sub-channel a reply or a command's value names: a whole number from 0 to `last`.
    static std::optional<int> Number(const QString &text, int last);

private:
    TfmMeasureMDI &m_window;
    QString m_key;
};
