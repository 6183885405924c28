/*
 * Splits a command line at its first comma. The trimmed text before the comma is the reply length
 * when it parses as an integer; a line without a comma parses an empty string and gets the
 * default.
 */
#include "multisensor/FrameCommandLine.h"

FrameCommandLine SplitFrameCommandLine(const QString &line, int defaultLength)
{
    const qsizetype comma = line.indexOf(u',');
    bool ok = false;
    const int length = line.left(comma < 0 ? 0 : comma).trimmed().toInt(&ok);
    return {ok ? length : defaultLength, comma < 0 ? line : line.mid(comma + 1)};
}
