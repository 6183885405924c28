// Reply handlers of the measurement window base: sampling period, caption and units, and
// the sub-sensor choice of a hub.
#include "measure/MeasureMDIFM.h"

#include "catalogue/NameValueList.h"
#include "core/Exceptions.h"

#include <QComboBox>
#include <algorithm>

namespace
{

// A handler's error about a reply it cannot use, naming the handler, command and reply.
[[noreturn]] void badReply(const char *handler, const QString &command, const QString &reply)
{
    throw Exception(QString::fromLatin1(handler) + QStringLiteral(":\r\n -> \"") + command +
                    QStringLiteral("\"\r\n <- \"") + reply + QLatin1Char('"'));
}

// The reply as a period in microseconds; -1 counts as no answer.
int periodOf(const char *handler, const QString &command, const QString &reply)
{
    int value = 0;
    if (!ParseDecimalInt(reply, &value) || value == -1)
        badReply(handler, command, reply);
    return value;
}

// The integer after `prefix` in the command, or `fallback`.
int indexAfter(const QString &command, const QString &prefix, int fallback)
{
    int value = fallback;
    if (!command.startsWith(prefix) || !ParseDecimalInt(command.mid(prefix.size()), &value))
        return fallback;
    return value;
}

bool isAcknowledgement(const QString &reply)
{
    const QString trimmed = reply.trimmed();
    return trimmed.isEmpty() || trimmed == QLatin1String("CONNECT: Ok.");
}

// More sub-sensors than this is no hub's answer; querying them all would stall the window.
constexpr int MaxHubSensors = 256;

} // namespace

void TfmMeasureMDI::OnGetMinValue(const QString &, const QString &, bool &) {}

void TfmMeasureMDI::OnGetMaxValue(const QString &, const QString &, bool &) {}

void TfmMeasureMDI::OnGetMinFreq(const QString &command, const QString &reply, bool &handled)
{
    MinPeriod = periodOf("TfmMeasureMDI::OnGetMinFreq", command, reply);
    handled = true;
}

void TfmMeasureMDI::OnGetMaxFreq(const QString &command, const QString &reply, bool &handled)
{
    MaxPeriod = periodOf("TfmMeasureMDI::OnGetMaxFreq", command, reply);
    handled = true;
}

void TfmMeasureMDI::OnGetFreq(const QString &command, const QString &reply, bool &handled)
{
    Period = periodOf("TfmMeasureMDI::OnGetFreq", command, reply);
    handled = true;
}

void TfmMeasureMDI::OnSetFreq(const QString &command, const QString &reply, bool &handled)
{
    // The period becomes the window's only once the sensor took it: a refused one leaves
    // the samples on the time axis of the period the sensor still runs at.
    int period = -1;
    if (!ParseDecimalInt(command.mid(5), &period) || period == -1 || !isAcknowledgement(reply))
        badReply("TfmMeasureMDI::OnSetFreq", command, reply);
    if (ModelCode == QLatin1String("R047")) {
        SendCommand(QStringLiteral("MIN_VALUE=?"), 39);
        SendCommand(QStringLiteral("MAX_VALUE=?"), 39);
    }
    Period = period;
    handled = true;
}

void TfmMeasureMDI::OnGetCaption(const QString &, const QString &reply, bool &handled)
{
    ValueCaption = reply.trimmed();
    handled = true;
}

void TfmMeasureMDI::OnGetUnits(const QString &, const QString &reply, bool &handled)
{
    Units = reply.trimmed();
    ApplyValueAxisCaption();
    handled = true;
}

void TfmMeasureMDI::OnGetHardwareSensorsCount(const QString &, const QString &reply, bool &handled)
{
    if (cbMultiSensor->isHidden())
        return;
    int count = 0;
    if (!ParseDecimalInt(reply, &count))
        count = 0;
    count = std::clamp(count, 0, MaxHubSensors);
    cbMultiSensor->clear();
    for (int i = 0; i < count; ++i) {
        const QString query = QStringLiteral("HARDWARE_SENSOR=") + QString::number(i);
        cbMultiSensor->addItem(query);
        SendCommand(query, 39);
    }
    handled = true;
}

void TfmMeasureMDI::OnGetHardwareSensor(const QString &command, const QString &reply, bool &handled)
{
    if (cbMultiSensor->isHidden())
        return;
    const int index = indexAfter(command, QStringLiteral("HARDWARE_SENSOR="), -1);
    if (!reply.isEmpty() && index >= 0 && index < cbMultiSensor->count())
        cbMultiSensor->setItemText(index, reply.trimmed());
    handled = true;
}

void TfmMeasureMDI::OnGetActiveHardwareSensor(const QString &, const QString &reply, bool &handled)
{
    if (cbMultiSensor->isHidden())
        return;
    int index = -1;
    if (ParseDecimalInt(reply, &index) && index >= 0 && index < cbMultiSensor->count())
        cbMultiSensor->setCurrentIndex(index);
    handled = true;
}

void TfmMeasureMDI::OnSetActiveHardwareSensor(const QString &command, const QString &reply, bool &handled)
{
    if (cbMultiSensor->isHidden())
        return;
    // Over a hub the acknowledgement of a command without answer is "CONNECT: Ok.", over a
    // sensor of the older protocol an empty text: both mean the hub switched.
    const int index = indexAfter(command, QStringLiteral("ACTIVE_HARDWARE_SENSOR="), -1);
    if (isAcknowledgement(reply) && index >= 0 && index < cbMultiSensor->count()) {
        ReopenRequested = true;
        handled = true;
        Close();
    }
}
