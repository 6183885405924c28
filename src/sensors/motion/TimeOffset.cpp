/*
 * Formats, checks and asks for the time offset in milliseconds. AskTimeOffset loops on the
 * caller's ask and warn callbacks, with CheckTimeOffset as the test, so it runs without a real
 * dialog.
 */
#include "sensors/motion/TimeOffset.h"

#include "core/Functions.h"
#include "platform/NumberFormat.h"
#include "platform/StringTable.h"

QString TimeOffsetCaption(double offsetMs)
{
    return QStringLiteral("dT=") + FormatFloat(QStringLiteral("0.0"), offsetMs, QLatin1Char('.'));
}

TimeOffsetCheck CheckTimeOffset(const QString &text, double &offsetMs)
{
    double value = 0;
    // offsetMs is written only on Valid, so a failed check keeps the caller's value.
    if (!TryStrToFloatLocal(text, value))
        return TimeOffsetCheck::NotANumber;
    if (value < -MaxTimeOffsetMs || value > MaxTimeOffsetMs)
        return TimeOffsetCheck::OutOfRange;
    offsetMs = value;
    return TimeOffsetCheck::Valid;
}

std::optional<double> AskTimeOffset(const QString &proposed, const std::function<bool(QString &text)> &ask,
                                    const std::function<void(const QString &message)> &warn)
{
    QString text = proposed;
    // The rejected text is kept between rounds: 1500 draws the range warning and is proposed
    // again.
    while (ask(text)) {
        double offset = 0;
        switch (CheckTimeOffset(text, offset)) {
        case TimeOffsetCheck::Valid:
            return offset;
        case TimeOffsetCheck::NotANumber:
            warn(LoadStr(1010));
            break;
        case TimeOffsetCheck::OutOfRange:
            warn(QStringLiteral("Смещение времени должно лежать в пределах от -1000 до 1000 мс."));
            break;
        }
    }
    return std::nullopt;
}
