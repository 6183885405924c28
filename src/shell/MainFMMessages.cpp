// The message hub: what the main window does with the notices that measurement threads and
// windows post to the application window. Every handling runs on the user-interface thread;
// a notice that names a window or a device finds it anew, so a notice that arrives after
// its sender or device has gone does nothing.
#include "shell/MainFM.h"

#include "catalogue/MainDM.h"
#include "core/Device.h"
#include "measure/MarkerNotice.h"
#include "measure/MeasureMDIFM.h"
#include "platform/AppMessage.h"
#include "platform/StringTable.h"
#include "platform/widgets/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

namespace
{

constexpr int kSendFailed = 10003;
constexpr int kReceiveFailed = 10002;

// The measurement windows among the MDI children, in the order they were made.
QList<TfmMeasureMDI *> measureWindows(const QMdiArea *area)
{
    QList<TfmMeasureMDI *> windows;
    for (const QMdiSubWindow *frame : area->subWindowList(QMdiArea::CreationOrder)) {
        if (auto *window = qobject_cast<TfmMeasureMDI *>(frame->widget()))
            windows.append(window);
    }
    return windows;
}

TfmMeasureMDI *windowOfTag(const QMdiArea *area, std::intptr_t tag)
{
    for (TfmMeasureMDI *window : measureWindows(area)) {
        if (window->Tag == tag)
            return window;
    }
    return nullptr;
}

// The point-mode state as the notice carries it (0 clear, 1 ticked, 2 grey).
Qt::CheckState pointModeState(std::intptr_t state)
{
    switch (state) {
    case 1:
        return Qt::Checked;
    case 2:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}

} // namespace

void TfmMain::aeMainMessage(const AppMessageEvent &message)
{
    const std::intptr_t wParam = message.wParam();
    const std::intptr_t lParam = message.lParam();
    try {
        switch (message.message()) {
        case AppMsg::PacketQueued:
            // A measurement thread queued a packet: the data pump runs.
            PacketQueued();
            break;
        case AppMsg::StartNotWritten:
        case AppMsg::NoReplyOrReadFailed: {
            // The stop does nothing when no measurement runs; the box comes every time.
            stopMeasurement();
            const int text = message.message() == AppMsg::StartNotWritten ? kSendFailed : kReceiveFailed;
            ShowMessage(this, LoadStr(text), Caption::Warning, QMessageBox::Warning);
            break;
        }
        case AppMsg::MarkerMoved:
        case AppMsg::MarkerMoved2: {
            // Only a guarded marker is taken: a bare number is never read as an object.
            LineMarker *marker = MarkerMovedEvent::MarkerOf(message);
            if (!marker)
                break;
            for (TfmMeasureMDI *window : measureWindows(m_mdi)) {
                if (window->Tag == wParam)
                    continue;
                if (message.message() == AppMsg::MarkerMoved)
                    window->SyncLineMarker(marker);
                else
                    window->SyncStaticMarker(marker);
            }
            break;
        }
        case AppMsg::SyncPointStore: {
            if (m_experimentID == -1 || !dmMain)
                break;
            const tMyExperiment work = dmMain->Experiments.Get(m_experimentID);
            if (work.Process.IntValue(QStringLiteral("Syncronized"), 0) != 1)
                break;
            for (TfmMeasureMDI *window : measureWindows(m_mdi)) {
                if (window->Tag != wParam)
                    window->SendPointOnSync();
            }
            break;
        }
        case AppMsg::DistinctColumnChoosers:
            distinctColumnChoosers(windowOfTag(m_mdi, wParam));
            break;
        case AppMsg::CopyPointMode:
            // Programmatic changes raise no click, so the copies post nothing further.
            for (TfmMeasureMDI *window : measureWindows(m_mdi)) {
                if (window->Tag != wParam && window->chMode)
                    window->chMode->setCheckState(pointModeState(lParam));
            }
            break;
        case AppMsg::WriteSerialNumber: {
            TfmMeasureMDI *window = windowOfTag(m_mdi, wParam);
            tDevice *device = window ? GetDeviceByIndex(int(wParam)) : nullptr;
            // A measuring device's link belongs to its measurement thread.
            if (device && !device->IsMeasuring())
                device->SetSerial(window->GetSerial());
            break;
        }
        case AppMsg::TuneSensor:
            StartTuning(int(wParam), int(lParam));
            break;
        case AppMsg::MeasureWindowClosed:
            measureWindowClosed(int(wParam));
            break;
        case AppMsg::SuspendActions:
            SuspendActionLists(lParam != 0);
            break;
        case AppMsg::SetDeviceFrequency:
            setDeviceFrequency(int(wParam), int(lParam));
            break;
        case AppMsg::SensorUnplugged: {
            if (!stopMeasurement())
                break;
            ShowMessage(this,
                        QStringLiteral("Внимание! Измерения были остановлены.\r\nДатчик ") +
                            SensorModelCode(int(wParam)) + QStringLiteral(", подключенный к порту ") +
                            QString::number(wParam) +
                            QStringLiteral(", был отключен в процессе проведения измерений."),
                        Caption::Warning, QMessageBox::Warning);
            break;
        }
        default:
            break;
        }
    } catch (const std::exception &e) {
        ShowError(this, QString::fromUtf8(e.what()));
    }
}

bool TfmMain::stopMeasurement()
{
    QAction *stop = Action(QStringLiteral("acMeasureStop"));
    // A suspension keeps the action off, not the measurement: it is stopped all the same.
    const bool suspended = m_suspendedActions.contains(stop);
    if (!stop->isEnabled() && !suspended)
        return false;
    if (suspended) {
        stop->setEnabled(true);
        stop->trigger();
        if (stop->isEnabled())
            stop->setEnabled(false);
        else
            m_suspendedActions.removeAll(stop);
        return true;
    }
    stop->trigger();
    return true;
}

void TfmMain::distinctColumnChoosers(TfmMeasureMDI *sender)
{
    if (!sender)
        return;
    QList<TfmMeasureMDI *> same;
    for (TfmMeasureMDI *window : measureWindows(m_mdi)) {
        if (window != sender && window->GetModelCode() == sender->GetModelCode() && window->cbChoose)
            same.append(window);
    }
    if (!sender->cbChoose || !sender->cbChoose->isVisibleTo(sender)) {
        for (TfmMeasureMDI *window : same)
            window->cbChoose->hide();
        return;
    }
    // Windows of one model show different columns, none the one the sender shows.
    for (TfmMeasureMDI *window : same)
        window->cbChoose->setCurrentIndex(-1);
    const int shown = sender->cbChoose->currentIndex();
    const int items = sender->cbChoose->count();
    int k = 0;
    for (TfmMeasureMDI *window : same) {
        if (k == shown)
            ++k;
        if (k < items) {
            window->cbChoose->setCurrentIndex(k);
            ++k;
        }
    }
}

void TfmMain::measureWindowClosed(int index)
{
    if (index < 0)
        return; // the camera window
    // A hub window that closed itself for another sub-sensor is made anew; any other
    // closed window clears its line.
    TfmMeasureMDI *window = windowOfTag(m_mdi, index);
    const bool recreated = window && window->IsReopenRequested() && RecreateWindow(index);
    if (!recreated && index < lvSensors->topLevelItemCount())
        lvSensors->topLevelItem(index)->setCheckState(0, Qt::Unchecked);
    if (index == m_xIndex)
        m_xIndex = -100;
    else if (index == m_yIndex)
        m_yIndex = -100;
}

void TfmMain::setDeviceFrequency(int index, int period)
{
    int port = 0;
    tDevice *device = GetDeviceByIndex(index, &port);
    if (!device)
        return;
    if (!device->IsMeasuring())
        device->SetFreq(port, period);
    TfmMeasureMDI *window = windowOfTag(m_mdi, index);
    if (window && window->GetModelCode() == QLatin1String("R047")) {
        window->SendCommand(QStringLiteral("MIN_VALUE=?"), 39);
        window->SendCommand(QStringLiteral("MAX_VALUE=?"), 39);
    }
}

void TfmMain::SetXYListIndexes(int x, int y)
{
    m_xIndex = x;
    m_yIndex = y;
}

void TfmMain::SuspendActionLists(bool suspend)
{
    if (suspend) {
        if (m_suspendCount++ > 0)
            return;
        // Every action of every window ("ac..." by name): the main window's and those of the
        // measurement windows and dialogs.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            for (QAction *action : top->findChildren<QAction *>()) {
                if (action->objectName().startsWith(QLatin1String("ac")) && action->isEnabled()) {
                    action->setEnabled(false);
                    m_suspendedActions.append(action);
                }
            }
        }
        return;
    }
    if (m_suspendCount == 0 || --m_suspendCount > 0)
        return;
    for (const QPointer<QAction> &action : std::as_const(m_suspendedActions)) {
        if (action)
            action->setEnabled(true);
    }
    m_suspendedActions.clear();
    UpdateActions();
}
