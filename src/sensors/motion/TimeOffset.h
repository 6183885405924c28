#pragma once
// The time offset of the motion window that shifts its points: the button caption, the
// check of an entered text and the prompt that asks until a valid offset or a cancel.
#include <QString>
#include <functional>
#include <optional>

constexpr double MaxTimeOffsetMs = 1000;

// "dT=" and the offset with one decimal and "." as separator, whatever the system's.
QString TimeOffsetCaption(double offsetMs);

enum class TimeOffsetCheck { Valid, NotANumber, OutOfRange };
// "." and "," both accepted; valid within -1000 .. 1000 ms, both ends included.
TimeOffsetCheck CheckTimeOffset(const QString &text, double &offsetMs);

// Asks with `ask` (false: cancelled), proposing `proposed`; refuses a text that is no
// number or out of range with `warn` and asks again with the entered text. Returns the
// offset, or nothing when the user cancelled.
std::optional<double> AskTimeOffset(const QString &proposed, const std::function<bool(QString &text)> &ask,
                                    const std::function<void(const QString &message)> &warn);
