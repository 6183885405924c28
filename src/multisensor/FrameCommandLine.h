#pragma once
// A frame's command line "<reply length>,<command>" split for sending. The length is read
// as a decimal integer; a line whose length is no number gets the caller's default, which
// makes the hub window skip it (set lists use -100, query lists -1).
#include <QString>

struct FrameCommandLine {
    int ReplyLength; // 0 or more: send the command; -1 with "TUNING": tune the sub-sensor
    QString Command; // text after the first comma; the whole line when it has no comma
};

FrameCommandLine SplitFrameCommandLine(const QString &line, int defaultLength);
