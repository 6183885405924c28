// Measuring: start and stop of every device with ticked sensors, the data pump that hands
// each measurement window its sensor's bytes once per tick, the channel test, and the
// lookup of a list index's window.
#include "shell/MainFM.h"

#include "core/Device.h"
#include "core/FrameSplitter.h"
#include "core/LogFile.h"
#include "core/SensorListLayout.h"
#include "measure/MeasureMDIFM.h"
#include "measure/PreProcessFM.h"
#include "platform/StringTable.h"
#include "platform/widgets/MessageBox.h"
#include "processing/ProcessFM.h"
#include "processing/RecordTable.h"
#include "shell/InputQuery.h"

#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <thread>

namespace
{

constexpr int kBadPacket = 10004;
constexpr int kNoSensorTicked = 15004;

qint64 monotonicNs()
{
    return QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
}

} // namespace

TfmMeasureMDI *TfmMain::FindMeasureWindow(int index) const
{
    for (TfmMeasureMDI *window : MeasureWindows()) {
        if (window->Tag == index)
            return window;
    }
    return nullptr;
}

QList<TfmMeasureMDI *> TfmMain::MeasureWindows() const
{
    QList<TfmMeasureMDI *> windows;
    if (!m_mdi)
        return windows;
    for (QMdiSubWindow *frame : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        // A window closed by the factory waits for its deletion with Tag -3: it takes no
        // part in measuring any more.
        auto *window = qobject_cast<TfmMeasureMDI *>(frame->widget());
        if (window && window->Tag != -3)
            windows.append(window);
    }
    return windows;
}

bool TfmMain::updatePumpAction(const QString &name, bool devices, bool &enabled) const
{
    if (name == QLatin1String("acMeasureStart")) {
        bool ticked = false;
        for (int i = 0; i < lvSensors->topLevelItemCount() && !ticked; ++i)
            ticked = lvSensors->topLevelItem(i)->checkState(0) == Qt::Checked;
        enabled = devices && !Action(QStringLiteral("acMeasureStop"))->isEnabled() && ticked;
        return true;
    }
    if (name == QLatin1String("acMeasureStop")) {
        bool measuring = false;
        for (const auto &device : m_devices)
            measuring = measuring || device->IsMeasuring();
        enabled = devices && measuring;
        return true;
    }
    if (name == QLatin1String("acMeasureTest")) {
        enabled = devices && !Action(QStringLiteral("acMeasureStop"))->isEnabled();
        return true;
    }
    return false;
}

void TfmMain::acMeasureStartExecute()
{
    // 1. The ports each device streams: those of its ticked lines.
    std::vector<int> portCounts;
    for (const auto &device : m_devices)
        portCounts.push_back(device->GetPortCount(false));
    const SensorListLayout layout(portCounts);
    std::vector<int> ticked;
    for (int i = 0; i < lvSensors->topLevelItemCount(); ++i) {
        if (lvSensors->topLevelItem(i)->checkState(0) == Qt::Checked)
            ticked.push_back(i);
    }
    const std::vector<uint8_t> masks = layout.PortMasks(ticked);

    if (!CheckSetupComplete())
        return;
    const QList<TfmMeasureMDI *> windows = MeasureWindows();
    for (TfmMeasureMDI *window : windows) {
        if (!window->IsReady()) {
            ShowMessage(this,
                        QStringLiteral("Внимание! Невозможно начать измерения.\r\nДатчик ") +
                            window->GetModelCode() + QStringLiteral(", подключенный к порту ") +
                            QString::number(window->Tag) +
                            QStringLiteral(", не готов к проведению измерений."),
                        Caption::Warning, QMessageBox::Warning);
            return;
        }
    }
    bool anyMask = false;
    for (uint8_t mask : masks)
        anyMask = anyMask || mask != 0;
    if (!anyMask) {
        ShowMessage(this, LoadStr(kNoSensorTicked), Caption::Warning, QMessageBox::Warning);
        return;
    }
    cbMode->setEnabled(false);
    startProcessTable();

    // Every window prepares itself; one that refuses (an averaging count it cannot use, for
    // instance) reports why, and then no device is started.
    QList<TfmMeasureMDI *> started;
    try {
        // The presentation window may refuse the start (no room for another curve).
        if (TfmPreProcess *presentation = GetPresentationWindow())
            presentation->StartMeasure();
        for (TfmMeasureMDI *window : windows) {
            window->StartMeasure();
            started.append(window);
        }
    } catch (...) {
        for (TfmMeasureMDI *window : started)
            window->StopMeasure();
        cbMode->setEnabled(true);
        if (TfmProcess *process = ProcessWindow(); process && m_savedTableHandler) {
            process->jvmdTable->AfterPost = process->jvmdTable->AfterDelete = m_savedTableHandler;
            m_savedTableHandler = {};
        }
        throw;
    }

    modesMeasureStarted();
    m_elapsedTenths = 0;
    m_startCounter = monotonicNs();
    for (size_t d = 0; d < m_devices.size() && d < masks.size(); ++d) {
        if (masks[d] != 0)
            m_devices[d]->Start(masks[d]);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Action(QStringLiteral("acMeasureStart"))->setEnabled(false);
    lvSensors->setEnabled(false);
    Action(QStringLiteral("acMeasureStop"))->setEnabled(true);
    if (TfmProcess *process = ProcessWindow();
        process && Action(QStringLiteral("acDataProcess"))->isEnabled())
        process->UpdateActions();
}

void TfmMain::acMeasureStopExecute()
{
    // What the devices queued before Stop still reaches the windows: the user stops the
    // recording, not the data already measured.
    if (Action(QStringLiteral("acMeasureStop"))->isEnabled())
        pump(true);
    Timer(QStringLiteral("tmStartTime"))->stop();
    Action(QStringLiteral("acMeasureStop"))->setEnabled(false);
    lvSensors->setEnabled(true);
    Action(QStringLiteral("acMeasureStart"))->setEnabled(true);
    cbMode->setEnabled(true);
    Action(QStringLiteral("acMeasureSavePoint"))->setChecked(false);
    // Each device ends its measurement thread first, so no packet comes after this.
    for (const auto &device : m_devices)
        device->Stop();
    for (TfmMeasureMDI *window : MeasureWindows())
        window->StopMeasure();
    if (TfmPreProcess *presentation = GetPresentationWindow())
        presentation->StopMeasure();
    stopAutoAdd();
}

void TfmMain::EndMeasurementFor(int tag)
{
    if (!Action(QStringLiteral("acMeasureStop"))->isEnabled())
        return;
    LogToProgramLog(QStringLiteral("TfmMain::EndMeasurementFor: measurement ended for the stop of sensor ") +
                    QString::number(tag + 1));
    acMeasureStopExecute();
}

void TfmMain::PacketQueued()
{
    QTimer *pump = Timer(QStringLiteral("tmStartTime"));
    if (Action(QStringLiteral("acMeasureStop"))->isEnabled() && !pump->isActive())
        pump->start();
}

void TfmMain::showElapsedTime()
{
    m_elapsedTenths = quint64(monotonicNs() - m_startCounter) / 100000000u;
    const quint64 t = m_elapsedTenths;
    StatusPanel(int(m_statusPanels.size()) - 2)
        ->setText(QString::asprintf("%.2u:%.2u.%1u", unsigned(t / 600), unsigned((t % 600) / 10),
                                    unsigned(t % 10)));
}

void TfmMain::tmStartTimeTimer()
{
    pump(false);
}

void TfmMain::pump(bool final)
{
    QAction *stop = Action(QStringLiteral("acMeasureStop"));
    QTimer *timer = Timer(QStringLiteral("tmStartTime"));
    const auto running = [stop, timer, final] { return stop->isEnabled() && (final || timer->isActive()); };
    // A box shown by a tick runs its own event loop; a tick from inside it would hand the
    // windows later bytes before the earlier ones of this tick.
    if (m_pumpBusy)
        return;
    m_pumpBusy = true;
    const auto done = qScopeGuard([this] { m_pumpBusy = false; });
    FrameSplitter splitter;
    // One block per list index and tick: each window parses and redraws once per tick.
    const auto dispatch = [this, &splitter] {
        const QList<TfmMeasureMDI *> windows = MeasureWindows();
        for (const auto &[index, block] : splitter.Blocks()) {
            for (TfmMeasureMDI *window : windows) {
                if (window->Tag == index) {
                    window->ParseData(block);
                    FeedPresentation(window); // the Y-versus-X modes only
                }
            }
        }
    };
    int first = 0;
    for (const auto &device : m_devices) {
        if (!running())
            return;
        showElapsedTime();
        // Only what is queued as the tick begins: a device that queues faster than the
        // windows take its packets (a busy machine) would otherwise keep the interface, or a
        // Stop, in this loop for good. The rest waits for the next tick.
        for (int waiting = device->GetPacketCount(); waiting > 0 && device->IsMeasuring(); --waiting) {
            if (!running())
                return;
            tPacket packet;
            device->GetPacket(packet);
            showElapsedTime();
            const FrameSplitter::FrameStatus status = splitter.AddFrame(packet, first);
            if (status == FrameSplitter::FrameStatus::Malformed) {
                for (const QString &line : FrameSplitter::MalformedFrameLog(packet.Data, packet.Size))
                    LogToProgramLog(line);
                delete[] packet.Data;
                // What arrived before the bad packet is measured data: the windows get it
                // before the measurement stops. The stop drains nothing more: the busy pump
                // refuses the nested pass.
                dispatch();
                acMeasureStopExecute();
                ShowMessage(this, LoadStr(kBadPacket), Caption::Warning, QMessageBox::Warning);
                return;
            }
            delete[] packet.Data;
            if (status == FrameSplitter::FrameStatus::Empty)
                ShowMessage(this, QStringLiteral("NULL"), Caption::Information, QMessageBox::NoIcon);
        }
        first += device->GetPortCount(false);
    }
    if (!running())
        return;
    dispatch();
}

void TfmMain::acMeasureTestExecute()
{
    QString answer = QStringLiteral("10");
    if (!InputQuery(this, QStringLiteral("Ввод данных"), QStringLiteral("Введите количество проходов"),
                    answer))
        return;
    bool ok = false;
    const int passes = answer.trimmed().toInt(&ok);
    if (!ok || passes <= 0)
        return;
    QString records;
    int pass = 0;
    int failedPass = -1; // the pass at which the first failing device failed
    for (const auto &device : m_devices) {
        for (pass = 0; pass < passes; ++pass) {
            const QString mismatches = device->Test();
            if (!mismatches.isEmpty()) {
                records += QStringLiteral("Устройство:") + device->GetDisplayName() + QStringLiteral("\r\n") +
                           QStringLiteral("Проход: ") + QString::number(pass) + QStringLiteral("\r\n") +
                           mismatches;
                if (failedPass < 0)
                    failedPass = pass;
                break;
            }
        }
    }
    if (records.isEmpty())
        ShowMessage(this,
                    QStringLiteral("Проходов ") + QString::number(pass) +
                        QStringLiteral(":\r\nОшибок не обнаружено."),
                    Caption::Information, QMessageBox::Information);
    else
        ShowMessage(
            this, QStringLiteral("Проход ") + QString::number(failedPass) + QStringLiteral(":\r\n") + records,
            Caption::Warning, QMessageBox::Warning);
}
