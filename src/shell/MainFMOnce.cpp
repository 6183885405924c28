// Periodic single measurement: one reading of every ticked sensor at a fixed period,
// collected in the table window.
#include "shell/MainFM.h"

#include "core/Device.h"
#include "core/FrameBuilder.h"
#include "core/LogFile.h"
#include "measure/MeasureMDIFM.h"
#include "platform/StringTable.h"
#include "platform/widgets/MessageBox.h"
#include "processing/RecordTable.h"
#include "shell/BioFM.h"
#include "shell/InputQuery.h"
#include "shell/OnceReadings.h"

#include <QAction>
#include <QDateTime>
#include <QTimer>
#include <QTreeWidget>
#include <map>

namespace
{
// Text shown by the timer handler when no ticked line leads to a device with a port from 0 to 7.
constexpr int kNoSensorTicked = 15004;
} // namespace

// Reuses the table window kept in m_periodicWindow and makes a new one when it is gone. Columns
// are rebuilt only when the table is closed or has no rows, so readings already taken keep their
// columns.
void TfmMain::acMeasureOnceExecute()
{
    auto *table = qobject_cast<TfmBio *>(m_periodicWindow.data());
    if (!table) {
        table = new TfmBio(this);
        m_periodicWindow = table;
    }
    if (!table->jvmdTable->Active() || table->jvmdTable->IsEmpty())
        BuildOnceTable();
    table->show();
    table->raise();
}

// The timer is stopped while the period is asked for. The prompt repeats until the text is a whole
// number above zero, so "0" or "abc" asks again. Cancelling leaves the timer stopped and unticks
// the action.
void TfmMain::acMeasureOnceTimeoutExecute()
{
    QTimer *timer = Timer(QStringLiteral("tmOnce"));
    QAction *action = Action(QStringLiteral("acMeasureOnceTimeout"));
    timer->stop();
    QString text = QString::number(timer->interval() / 1000);
    for (;;) {
        if (!InputQuery(this, QStringLiteral("Ввод данных"),
                        QStringLiteral("Введите период опроса датчиков, с :"), text)) {
            action->setChecked(false);
            return;
        }
        bool ok = false;
        const int seconds = text.trimmed().toInt(&ok);
        if (ok && seconds > 0) {
            timer->setInterval(seconds * 1000);
            break;
        }
    }
    if (ShowMessage(this,
                    QStringLiteral("Запустить периодические измерения с новым интервалом опроса датчиков?"),
                    Caption::Confirmation, QMessageBox::Question,
                    QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        // One reading is taken at once, so the first row does not wait a whole period. After "No"
        // the timer stays stopped and the action is unticked below.
        tmOnceTimer();
        timer->start();
    }
    action->setChecked(timer->isActive());
}

// Does nothing without a table window. Fields are Номер, Время, then one Float column for each
// ticked line that has a measurement window, named from model and list index. ColumnLines maps
// each field number to its list index, and the timer uses that map to place readings.
void TfmMain::BuildOnceTable()
{
    auto *window = qobject_cast<TfmBio *>(m_periodicWindow.data());
    if (!window)
        return;
    RecordTable *table = window->jvmdTable;
    // Fields and the column map are cleared together so that field numbers and the map stay in
    // step.
    table->ClearFields();
    window->ColumnLines.clear();
    table->AddField(FieldDef(QStringLiteral("Номер"), FieldType::AutoInc));
    table->AddField(FieldDef(QStringLiteral("Время"), FieldType::DateTime));
    for (int index = 0; index < lvSensors->topLevelItemCount(); ++index) {
        if (lvSensors->topLevelItem(index)->checkState(0) != Qt::Checked)
            continue;
        TfmMeasureMDI *measure = FindMeasureWindow(index);
        if (!measure)
            continue;
        const int field = table->AddField(FieldDef(
            measure->GetModelCode() + QStringLiteral(" #") + QString::number(index), FieldType::Float));
        window->ColumnLines[field] = index;
    }
    table->Open();
}

void TfmMain::tmOnceTimer()
{
    auto *window = qobject_cast<TfmBio *>(m_periodicWindow.data());
    if (!window) {
        window = new TfmBio(this);
        m_periodicWindow = window;
    }
    RecordTable *table = window->jvmdTable;
    if (!table->Active() || table->IsEmpty())
        BuildOnceTable();

    // One port mask a device, and the list index of each device's first port.
    std::map<tDevice *, uint8_t> masks;
    std::map<tDevice *, int> firstIndexes;
    for (int index = 0; index < lvSensors->topLevelItemCount(); ++index) {
        if (lvSensors->topLevelItem(index)->checkState(0) != Qt::Checked)
            continue;
        int port = 0;
        tDevice *device = GetDeviceByIndex(index, &port);
        // The mask is 8 bits wide, so a port outside 0 to 7 cannot be put into it.
        if (!device || port < 0 || port > 7)
            continue;
        masks[device] |= uint8_t(1u << port);
        // The list index minus the port gives the index of port 0. For example, index 5 on port 2
        // gives 3.
        firstIndexes[device] = index - port;
    }
    if (masks.empty()) {
        ShowMessage(this, LoadStr(kNoSensorTicked), Caption::Warning, QMessageBox::Warning);
        return;
    }

    std::map<int, double> readings;
    for (const auto &[device, mask] : masks) {
        tPacket packet;
        // The packet buffer is freed with delete[] on both the failure path and the success path.
        if (!device->Once(mask, packet) || !packet.Data || packet.Size <= 0) {
            delete[] packet.Data;
            continue; // no answer: empty cells this time
        }
        const QByteArray frame(reinterpret_cast<const char *>(packet.Data), packet.Size);
        delete[] packet.Data;
        QStringList log;
        // Readings are keyed by list index. std::map::merge keeps a key that is already present,
        // so an earlier device's value wins.
        readings.merge(OnceReadings(frame, firstIndexes[device], log));
        for (const QString &line : log)
            LogToProgramLog(line);
    }

    // A row is added on every tick, even when no device answered. Lines with no reading leave
    // their cell empty.
    table->Append();
    table->SetValue(table->FieldByName(QStringLiteral("Время")), QDateTime::currentDateTime());
    for (const auto &[field, index] : window->ColumnLines) {
        const auto reading = readings.find(index);
        if (reading != readings.end())
            table->SetValue(field, reading->second);
    }
    table->Post();
}
