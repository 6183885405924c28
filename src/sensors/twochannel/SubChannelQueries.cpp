/*
 * Sends the fixed command sequences for a two-sub-channel sensor through the window's SendCommand.
 * Every per-sub-channel read begins with Select, so the replies that follow belong to the
 * sub-channel just switched to.
 */
#include "sensors/twochannel/SubChannelQueries.h"

#include "measure/MeasureMDIFM.h"

#include <utility>

SubChannelQueries::SubChannelQueries(TfmMeasureMDI &window, QString key)
    : m_window(window), m_key(std::move(key))
{
}

void SubChannelQueries::Select(int n) const
{
    m_window.SendCommand(m_key + u'=' + QString::number(n), 0);
}

void SubChannelQueries::SendInit(const Step &extras) const
{
    m_window.SendCommand(QStringLiteral("ADC_REF"), 39);
    m_window.SendCommand(QStringLiteral("ADC_DROP"), 39);
    // Sub-channels 0 and 1 each get a switch, then the mode, limits and table queries, then the
    // caller's extras.
    for (int n = 0; n < 2; ++n) {
        Select(n);
        m_window.SendCommand(QStringLiteral("MODE=?"), 1);
        m_window.SendCommand(QStringLiteral("MIN_VALUE=?"), 39);
        m_window.SendCommand(QStringLiteral("MAX_VALUE=?"), 39);
        m_window.SendCommand(QStringLiteral("TABLE=?"), 1);
        extras();
    }
}

void SubChannelQueries::SendChange(int n, const Step &lead, const Step &extras) const
{
    Select(n);
    lead();
    m_window.SendCommand(QStringLiteral("MIN_VALUE=?"), 39);
    m_window.SendCommand(QStringLiteral("MAX_VALUE=?"), 39);
    m_window.SendCommand(QStringLiteral("TABLE=?"), 1);
    extras();
}

void SubChannelQueries::SendModeRereads(int shown, const Step &afterEach) const
{
    if (shown == 0 || shown == 1) {
        // With shown 0, sub-channel 1 is read first and 0 last. With shown 1 the order is 0 then
        // 1.
        for (int n : {1 - shown, shown}) {
            Select(n);
            m_window.SendCommand(QStringLiteral("MIN_VALUE=?"), 39);
            m_window.SendCommand(QStringLiteral("MAX_VALUE=?"), 39);
            afterEach();
        }
    }
    for (const char *query : {"MIN_FREQ=?", "MAX_FREQ=?", "FREQ=?"})
        m_window.SendCommand(QString::fromLatin1(query), 39);
}

std::optional<int> SubChannelQueries::Number(const QString &text, int last)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // With last 1, "1" gives 1, while "2", "-1" or "x" give nothing.
    if (!ok || n < 0 || n > last)
        return std::nullopt;
    return n;
}
