// The service consoles of the main window, reached by their shortcuts only: the ID console
// and the command console for the first device, and the period of every device.
#include "shell/MainFM.h"

#include "core/Device.h"
#include "core/Exceptions.h"
#include "core/Functions.h"
#include "core/forms/CommandFM.h"
#include "shell/IDFM.h"
#include "shell/InputQuery.h"

void TfmMain::acMeasureIDExecute()
{
    if (m_devices.empty())
        return;
    TfmID console(this, m_devices.front().get());
    console.exec();
}

void TfmMain::acMeasureCmdExecute()
{
    if (m_devices.empty())
        return;
    TfmCommand console(this, m_devices.front().get());
    console.exec();
}

void TfmMain::acMeasureParamsExecute()
{
    for (const auto &device : m_devices) {
        QString reply;
        if (!device->Request(QStringLiteral("FREQ=?"), 39, reply, 1500))
            throw Exception(QStringLiteral("Can't get freq."));
        // Blanks and control bytes off both ends, NUL padding included, as device replies
        // are read everywhere.
        reply = TrimBlanks(reply);
        bool ok = false;
        const int period = reply.toInt(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(reply));
        m_deviceFrequency = period;
        QString entry = reply;
        for (;;) {
            if (!InputQuery(this, QStringLiteral("Ввод данных"), QStringLiteral("Введите частоту:"), entry))
                break;
            const int value = entry.trimmed().toInt(&ok);
            if (!ok || value <= 0)
                continue;
            QString ignored;
            if (!device->Request(QStringLiteral("FREQ=") + entry.trimmed(), 0, ignored, 1500))
                throw Exception(QStringLiteral("Can't set freq."));
            m_deviceFrequency = value;
            // Every measurement window takes the new period.
            Q_EMIT DevicePeriodChanged(value);
            break;
        }
    }
}
