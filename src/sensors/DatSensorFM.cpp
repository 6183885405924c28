/*
 * Adds a "> 0 <" toggle to a model window. When the toggle is checked, each measurement takes its
 * first received value as zero and shifts every later value by it. New points on Line0 go to the
 * table once each while auto-add is active. StartMeasure rearms the zero and marks the points
 * already present as sent, so earlier runs are not sent again. bb0 sends the marked point by hand
 * and then posts a sync message.
 */
#include "sensors/DatSensorFM.h"

#include "core/LogFile.h"
#include "measure/AutoAddLink.h"
#include "platform/AppMessage.h"
#include "platform/plot/XYPlot.h"

#include <QPushButton>
#include <algorithm>

#include <QToolButton>

TfmDatSensor::TfmDatSensor(QWidget *parent)
    : TfmModelWindow(*FindModelWindowRow(QStringLiteral("TfmDatSensor")), parent)
{
    // Both constructors add the button, so Init can always reach it.
    createZeroButton();
}

TfmDatSensor::TfmDatSensor(const ModelWindowRow &row, QWidget *parent) : TfmModelWindow(row, parent)
{
    createZeroButton();
}

void TfmDatSensor::createZeroButton()
{
    sbZero = new QToolButton(cbMDI);
    sbZero->setObjectName(QStringLiteral("sbZero"));
    sbZero->setText(QStringLiteral("> 0 <"));
    sbZero->setToolTip(QStringLiteral("Принять первое значение за ноль"));
    sbZero->setCheckable(true);
    AddToControlBar(sbZero);
    connect(bb0, &QPushButton::clicked, this, [this] { Guarded([this] { bb0Click(); }); });
}

void TfmDatSensor::bb0Click()
{
    // Markers are passed only while they are visible.
    SendPointToTable(this, LineMarker0, StaticMarker0, Line0, true,
                     hLineMarker0->Visible() ? hLineMarker0 : nullptr,
                     hStaticMarker0->Visible() ? hStaticMarker0 : nullptr);
    PostAppMessage(AppMsg::SyncPointStore, Tag);
}

void TfmDatSensor::SendPointOnSync()
{
    // A hidden bb0 sends nothing on sync.
    if (bb0->isHidden())
        return;
    SendPointToTable(this, LineMarker0, StaticMarker0, Line0, true,
                     hLineMarker0->Visible() ? hLineMarker0 : nullptr,
                     hStaticMarker0->Visible() ? hStaticMarker0 : nullptr);
}

void TfmDatSensor::Init()
{
    LogToProgramLog("TfmDatSensor::Init Start");
    TfmModelWindow::Init();
    // Only model R041 keeps the button. Elsewhere it is unchecked and hidden, so AddData never
    // shifts values.
    if (ModelCode != QLatin1String("R041")) {
        sbZero->setChecked(false);
        sbZero->hide();
    }
    LogToProgramLog("TfmDatSensor::Init Stop");
}

void TfmDatSensor::StartMeasure()
{
    TfmModelWindow::StartMeasure();
    sbZero->setEnabled(false);
    // Rearming makes the first value of the next non-empty block the zero.
    ZeroRearm = 1;
    // Points already on the line count as sent.
    m_transferred = Line0->Count();
    ZeroValue = 0;
}

void TfmDatSensor::StopMeasure()
{
    sbZero->setEnabled(true);
    TfmModelWindow::StopMeasure();
    sbMarker->setEnabled(true);
}

bool TfmDatSensor::GetCurrentValue(int channel, double &value)
{
    // Only channel 0 has a value, and only once a point exists.
    if (channel != 0 || Line0->Count() == 0)
        return false;
    value = Line0->Y(Line0->Count() - 1);
    return true;
}

void TfmDatSensor::AddData(const std::vector<double> &values, quint8 channel)
{
    if (channel != 0)
        return;
    if (!sbZero->isChecked()) {
        TfmModelWindow::AddData(values, channel);
    } else {
        // For example, a first block of {3.2, 3.5} sets the zero to 3.2 and adds {0, 0.3}. Later
        // blocks subtract the same 3.2.
        if (ZeroRearm == 1 && !values.empty()) {
            ZeroValue = values.front();
            ZeroRearm = 0;
        }
        // The current value minus the first, as the button's hint promises.
        std::vector<double> shifted;
        shifted.reserve(values.size());
        for (double v : values)
            shifted.push_back(v - ZeroValue);
        TfmModelWindow::AddData(shifted, channel);
    }
    // New points are transferred whether or not the values were shifted.
    TransferNewPoints();
}

void TfmDatSensor::TransferNewPoints()
{
    // Each point that is new since the last block goes to the table once, in order.
    const int count = Line0->Count();
    if (AutoAddActive()) {
        // If the line holds fewer points than were sent, the loop starts at the count and sends
        // nothing.
        for (int i = std::min(m_transferred, count); i < count; ++i) {
            LineMarker0->SetTag(i);
            SendPointToTable(this, LineMarker0, StaticMarker0, Line0, false);
        }
    }
    // The count is recorded even while auto-add is off, so points that arrive then are never sent
    // later.
    m_transferred = count;
    if (count > 0)
        LineMarker0->SetTag(count - 1);
}
