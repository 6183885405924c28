/*
 * Readiness helpers for the optical windows. AskReady depends on the READY=? handler writing
 * ReadyState while SendCommand runs. DateAsksReady reads the device date, padded or not, to decide
 * whether asking applies at all.
 */
#include "sensors/optical/ReadyQuery.h"

#include "measure/MeasureMDIFM.h"

#include <QDate>

bool AskReady(TfmMeasureMDI &window)
{
    window.ReadyState = -1;
    window.SendCommand(QStringLiteral("READY=?"), 1);
    if (window.ReadyState < 0)
        window.ReadyState = 0;
    return window.ReadyState > 0;
}

int ReadyStateOfYesReply(const QString &reply)
{
    return !reply.isEmpty() && reply.at(0) == QLatin1Char('Y') ? 1 : 0;
}

bool DateAsksReady(const QString &date)
{
    const QString text = date.trimmed();
    QDate day;
    for (const char *format : {"dd.MM.yyyy", "d.M.yyyy"}) {
        day = QDate::fromString(text, QLatin1String(format));
        if (day.isValid())
            break;
    }
    return day.isValid() && day >= QDate(2018, 9, 28);
}
