// The sensor list: one line per port of every open device, in device-list order; the line's
// position is the sensor's index for the whole program.
#include "shell/MainFM.h"

#include "core/Device.h"
#include "core/forms/InfoFM.h"
#include "platform/StringTable.h"
#include "platform/widgets/MessageBox.h"
#include "shell/SensorWindows.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <thread>

namespace
{

constexpr int kResetQuestion = 15001;
constexpr int kResetDone = 15002;
constexpr int kResetFailed = 15003;
constexpr int kStateRole = Qt::UserRole + 1; // the check state the line had last

const QString kUnknown = QStringLiteral("<Неизвестно>");

bool sensorAnswers(const QString &name)
{
    return name != QLatin1String("NULL") && name != QLatin1String("ERROR") && name != QLatin1String("UNKNOW");
}

// A new line, unchecked, with the caption and the four texts.
QTreeWidgetItem *makeLine(int index, const QStringList &texts, bool checkable)
{
    auto *line = new QTreeWidgetItem;
    line->setText(0, QString::number(index));
    for (int i = 0; i < texts.size() && i < 4; ++i)
        line->setText(i + 1, texts[i]);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Lines of ports where no sensor answers cannot be ticked or cleared.
    if (checkable)
        flags |= Qt::ItemIsUserCheckable;
    line->setFlags(flags);
    line->setCheckState(0, Qt::Unchecked);
    line->setData(0, kStateRole, int(Qt::Unchecked));
    return line;
}

// The name of a device that fits the port panel: a serial port by its short name
// ("ttyUSB0", "BT-rfcomm0", "pts/3"), not its whole device path.
QString panelName(const tDevice &device)
{
    QString name = device.GetDisplayName();
    const QString bluetooth = QStringLiteral("BT-");
    const bool prefixed = name.startsWith(bluetooth);
    QString path = prefixed ? name.mid(bluetooth.size()) : name;
    if (!path.contains(QLatin1Char('/')))
        return name;
    if (path.startsWith(QLatin1String("/dev/")))
        path = path.mid(5);
    else
        path = path.section(QLatin1Char('/'), -1);
    return prefixed ? bluetooth + path : path;
}

} // namespace

int TfmMain::LineCount(const tDevice *device, const tDeviceInfo &info)
{
    return device->IsHubMode() ? int(info.Ports) : 1;
}

tDevice *TfmMain::GetDeviceByIndex(int index, int *localPort) const
{
    if (index < 0)
        return nullptr;
    for (const auto &device : m_devices) {
        const int ports = device->GetPortCount(false);
        if (index < ports) {
            if (localPort)
                *localPort = index;
            return device.get();
        }
        index -= ports;
    }
    return nullptr;
}

void TfmMain::lvSensorsChange(QTreeWidgetItem *line, int column)
{
    if (column != 0)
        return;
    const int state = line->checkState(0);
    const int before = line->data(0, kStateRole).toInt();
    if (before == state)
        return; // a text changed, not the tick
    // A port where no sensor answers is never ticked, whoever asks: a window there would
    // only send commands to an empty port. Clearing stays possible.
    if (state == Qt::Checked && !sensorAnswers(line->text(1))) {
        line->setCheckState(0, Qt::CheckState(before));
        return;
    }
    line->setData(0, kStateRole, state);
    if (m_devices.empty() || line->text(1).isEmpty() || !m_sensorWindows)
        return;
    if (state == Qt::Checked)
        m_sensorWindows->SensorChecked(*this, line);
    else
        m_sensorWindows->SensorCleared(*this, line);
}

void TfmMain::ClearSensorList()
{
    // Clearing a tick closes the line's window; let each close settle before the next.
    for (int i = 0; i < lvSensors->topLevelItemCount(); ++i) {
        lvSensors->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        QCoreApplication::processEvents();
    }
    lvSensors->clear();
    setSensorListEnabled(false);
    m_xIndex = -100;
    m_yIndex = -100;
}

int TfmMain::ListDevice(tDevice *device, const tDeviceInfo &info, int first)
{
    const int count = LineCount(device, info);
    std::map<uint8_t, tInfo> ports;
    if (!device->List(info, ports)) {
        setSensorListEnabled(false);
        for (int port = 0; port < count; ++port)
            lvSensors->addTopLevelItem(makeLine(first + port, {kUnknown}, false));
        return count;
    }
    setSensorListEnabled(true);
    for (int port = 0; port < count; ++port) {
        const auto it = ports.find(uint8_t(port));
        const tInfo record = it == ports.end() ? tInfo{} : it->second;
        const bool answers = sensorAnswers(record.Name);
        QTreeWidgetItem *line =
            makeLine(first + port, {record.Name, record.Version, record.Date, record.Serial}, answers);
        lvSensors->addTopLevelItem(line);
        // Ticking the line opens its window at once.
        if (answers)
            line->setCheckState(0, Qt::Checked);
    }
    // The chosen laboratory work takes the new windows too.
    ApplyExperiment();
    return count;
}

void TfmMain::acMeasureListExecute()
{
    QAction *action = Action(QStringLiteral("acMeasureList"));
    action->setEnabled(false);
    ClearSensorList();
    int next = 0;
    for (const auto &device : m_devices) {
        tDeviceInfo info;
        if (device->Info(info, true)) {
            next += ListDevice(device.get(), info, next);
            continue;
        }
        // A device that stays silent keeps its lines, shown as unknown and unticked, so
        // that the indexes of the devices after it still lead to their own ports.
        const int count = device->GetPortCount(false);
        for (int port = 0; port < count; ++port)
            lvSensors->addTopLevelItem(makeLine(next + port, {kUnknown}, false));
        next += count;
    }
    Action(QStringLiteral("acWindowTileHorizontal"))->trigger();
    action->setEnabled(true);
}

void TfmMain::acMeasureInfoExecute()
{
    TfmInfo info(this);
    for (const auto &device : m_devices) {
        tDeviceInfo record;
        if (!device->Info(record, true))
            continue;
        const QString kind =
            device->IsHubMode() ? QStringLiteral("Концентратор [") : QStringLiteral("Датчик [");
        info.AddDevice(kind + device->GetDisplayName() + QLatin1Char(']'), record);
    }
    if (info.PageCount() > 1)
        info.exec();
}

void TfmMain::acMeasureResetExecute()
{
    if (ShowMessage(this, LoadStr(kResetQuestion), Caption::Confirmation, QMessageBox::Question,
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    ClearSensorList();
    bool reset = true;
    for (const auto &device : m_devices) {
        if (!device->Reset()) {
            reset = false;
            break;
        }
    }
    if (reset) {
        ShowMessage(this, LoadStr(kResetDone), Caption::Information, QMessageBox::Information);
        UpdateActions();
        Action(QStringLiteral("acMeasureList"))->trigger();
    } else {
        ShowMessage(this, LoadStr(kResetFailed), Caption::Information, QMessageBox::Warning);
    }
}

void TfmMain::CloseDevices()
{
    Timer(QStringLiteral("tmBT"))->stop();
    // In list order: each device stops its measurement and closes its link.
    for (auto &device : m_devices)
        device.reset();
    m_devices.clear();
    m_savedPlacements.clear();
    // Give the links time to settle before anything opens them again or unloads a driver.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

void TfmMain::ShowPorts()
{
    QStringList names;
    for (const auto &device : m_devices)
        names.append(panelName(*device));
    StatusPanel(2)->setText(names.isEmpty() ? QStringLiteral("<НЕТ>") : names.join(QLatin1Char(',')));
    stbMainResize();
}
