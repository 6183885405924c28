// The command channel of the measurement windows: a window's command goes to the device and
// port of its sensor-list index, and the reply goes back to the window before the call
// returns. Everything runs on the user-interface thread.
#include "shell/MainFM.h"

#include "core/Device.h"
#include "measure/MeasureMDIFM.h"
#include "measure/ReplyDispatcher.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

namespace
{

// The replies of a device that was not asked or did not answer; both begin like the
// device's own refusals so that the window's dispatcher treats them as such.
const QString DeviceMeasuring = QStringLiteral("CONNECT: Error. Датчик занят измерением.");
const QString NoAnswer = QStringLiteral("CONNECT: Error #14").leftJustified(39, QLatin1Char(' '));

} // namespace

bool TfmMain::RelayCommand(TfmMeasureMDI &sender, const QString &command, int replySize)
{
    // Only a window in this window's MDI area has a sensor here.
    bool child = false;
    for (const QMdiSubWindow *window : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (window->widget() == &sender) {
            child = true;
            break;
        }
    }
    if (!child)
        return false;
    const RelayReply reply = ConnectByIndex(sender.Tag, command, replySize);
    if (!reply.deviceFound)
        return false;
    sender.OnReply(command, reply.text, true);
    return reply.succeeded;
}

TfmMain::RelayReply TfmMain::ConnectByIndex(int index, const QString &command, int replySize)
{
    RelayReply result;
    int port = 0;
    tDevice *device = m_devices.empty() ? nullptr : GetDeviceByIndex(index, &port);
    if (!device)
        return result;
    result.deviceFound = true;
    // While measuring, the device's measurement thread alone reads the link: a request now
    // would take stream bytes for its answer and leave its own answer in the stream.
    if (device->IsMeasuring()) {
        result.text = DeviceMeasuring;
        return result;
    }
    const bool connected = device->Connect(port, command, result.text, replySize);
    if (!connected && !ReplyDispatcher::IsErrorReply(result.text))
        result.text = NoAnswer;
    // The older form reports a refusal by the sensor as a request that went through.
    result.succeeded = connected && !ReplyDispatcher::IsErrorReply(result.text);
    return result;
}

QString TfmMain::SensorModelCode(int index) const
{
    const QTreeWidgetItem *line = index >= 0 ? lvSensors->topLevelItem(index) : nullptr;
    return line ? line->text(1) : QString();
}
