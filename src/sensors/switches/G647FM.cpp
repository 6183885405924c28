/*
 * Plots a syringe's volume worked out from the sensor's values, with the syringe's length and
 * volume entered through two toolbar buttons and two toggles: take the first value as zero, and
 * continue from the last plotted point. StartMeasure resets the offsets and locks the toolbar. The
 * first non-empty batch of a run fixes both offsets, and each batch then goes through
 * ConvertSyringeVolume before it reaches the base window. Limit replies are scaled by V / L into
 * the plot range, so changing L or V asks for the limits again. In raw ADC mode, values and limits
 * pass unscaled.
 */
#include "sensors/switches/G647FM.h"

#include "core/Functions.h"
#include "measure/CalibrateFM.h"
#include "platform/plot/XYPlot.h"
#include "sensors/common/BoundedEntry.h"
#include "sensors/common/ValueConversions.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <limits>

TfmG647::TfmG647(QWidget *parent) : TfmCalibratedSensor(parent)
{
    tlbConfig = new QToolBar(cbMDI);
    tlbConfig->setObjectName(QStringLiteral("tlbConfig"));
    sbAdd = new QToolButton(tlbConfig);
    sbAdd->setObjectName(QStringLiteral("sbAdd"));
    sbAdd->setText(QStringLiteral("+ Д"));
    sbAdd->setToolTip(QStringLiteral("Добавлять полученное значение к предыдущим"));
    sbAdd->setCheckable(true);
    sbZero = new QToolButton(tlbConfig);
    sbZero->setObjectName(QStringLiteral("sbZero"));
    sbZero->setText(QStringLiteral("> 0 <"));
    sbZero->setToolTip(QStringLiteral("Принять первое значение за ноль"));
    sbZero->setCheckable(true);
    btnL = new QPushButton(QStringLiteral("L, мм = 57"), tlbConfig);
    btnL->setObjectName(QStringLiteral("btnL"));
    btnV = new QPushButton(QStringLiteral("V, мл = 10"), tlbConfig);
    btnV->setObjectName(QStringLiteral("btnV"));
    for (QWidget *w : {static_cast<QWidget *>(sbAdd), static_cast<QWidget *>(sbZero),
                       static_cast<QWidget *>(btnL), static_cast<QWidget *>(btnV)})
        tlbConfig->addWidget(w);
    AddToControlBar(tlbConfig);
    Plot0->LeftAxis()->SetCaption(QStringLiteral("V, мл"));
    // The left axis starts at 0 .. 300 ml; the limit replies replace this range later.
    Plot0->LeftAxis()->SetMinMax(0, 300);
    connect(btnL, &QPushButton::clicked, this, [this] { Guarded([this] { btnLClick(); }); });
    connect(btnV, &QPushButton::clicked, this, [this] { Guarded([this] { btnVClick(); }); });
}

void TfmG647::SetControlsEnabled(bool on)
{
    for (QWidget *w : {static_cast<QWidget *>(sbAdd), static_cast<QWidget *>(sbZero),
                       static_cast<QWidget *>(btnL), static_cast<QWidget *>(btnV)})
        w->setEnabled(on);
}

void TfmG647::StartMeasure()
{
    TfmCalibratedSensor::StartMeasure();
    // The toggles and the L and V buttons stay disabled for the whole run, so the offsets and
    // scale fixed at its start hold for all of its batches.
    SetControlsEnabled(false);
    FirstBatch = true;
    ZeroOffset = 0;
    ContinuationOffset = 0;
}

void TfmG647::StopMeasure()
{
    TfmCalibratedSensor::StopMeasure();
    SetControlsEnabled(true);
}

void TfmG647::AddData(const std::vector<double> &values, quint8 channel)
{
    if (cbInterpol->currentIndex() == Adc) {
        TfmCalibratedSensor::AddData(values, channel);
        return;
    }
    // Only the first non-empty batch after StartMeasure sets the offsets; an empty batch leaves
    // FirstBatch set. The continuation is read before this batch is added, so it is the last Y of
    // the curve already drawn, or it stays 0 when the line is empty.
    if (FirstBatch && !values.empty()) {
        if (sbZero->isChecked())
            ZeroOffset = values.front();
        if (sbAdd->isChecked() && Line0->Count() > 0)
            ContinuationOffset = Line0->Y(Line0->Count() - 1);
        FirstBatch = false;
    }
    std::vector<double> volumes = values;
    ConvertSyringeVolume(volumes, ZeroOffset, ContinuationOffset, SyringeLength, SyringeVolume);
    TfmCalibratedSensor::AddData(volumes, channel);
}

void TfmG647::OnLimit(const QString &reply, bool minimum)
{
    // The editor labels get the raw reply even during calibration; only the plot range is left
    // alone then.
    if (Editor)
        (minimum ? Editor->lbeMin : Editor->lbeMax)->setText(reply.trimmed());
    if (tmCalibrate->isActive())
        return;
    double limit = StrToFloatLocal(FixDecimalSeparator(reply.trimmed()));
    // A limit is scaled by V / L: with L = 57 and V = 10, a reply of 57 gives 10. The
    // SyringeLength > 0 check keeps a zero length out of the division.
    if (cbInterpol->currentIndex() != Adc && SyringeLength > 0)
        limit = limit * SyringeVolume / SyringeLength;
    (minimum ? MinY : MaxY) = limit;
    SetYRange(MinY, MaxY);
}

void TfmG647::OnGetMinValue(const QString &, const QString &reply, bool &handled)
{
    OnLimit(reply, true);
    handled = true;
}

void TfmG647::OnGetMaxValue(const QString &, const QString &reply, bool &handled)
{
    OnLimit(reply, false);
    handled = true;
}

void TfmG647::AskRange()
{
    // Both limits are asked for again after L or V changes, so OnLimit rescales them with the new
    // values.
    SendCommand(QStringLiteral("MIN_VALUE=?"), 39);
    SendCommand(QStringLiteral("MAX_VALUE=?"), 39);
}

void TfmG647::btnLClick()
{
    // A syringe has a length: 0 or less would divide by nothing, so it is refused.
    BoundedEntry entry;
    entry.kind = BoundedEntry::Kind::Integer;
    entry.min = 0;
    entry.minIncluded = false;
    entry.max = std::numeric_limits<int>::max();
    entry.prompt = QStringLiteral("Введите длину шприца, мм:");
    entry.rangeMessage = QStringLiteral("Длина шприца должна быть целым числом больше нуля.");
    QString text = QString::number(SyringeLength);
    double value = 0;
    if (!AskBoundedEntry(this, entry, text, value))
        return;
    SyringeLength = int(value);
    btnL->setText(QStringLiteral("L, мм = ") + QString::number(SyringeLength));
    AskRange();
}

void TfmG647::btnVClick()
{
    BoundedEntry entry;
    entry.kind = BoundedEntry::Kind::Real;
    entry.min = -std::numeric_limits<double>::max();
    entry.max = std::numeric_limits<double>::max();
    entry.prompt = QStringLiteral("Введите объем шприца, мл:");
    // The current volume is offered rounded to one decimal: 10.04 becomes 100.4, rounds to 100 and
    // shows as 10.
    QString text = QString::number(std::round(SyringeVolume * 10) / 10, 'g', 12); // "0.#"
    double value = 0;
    if (!AskBoundedEntry(this, entry, text, value))
        return;
    // The button shows text, the string handed to the entry, while SyringeVolume takes the parsed
    // value.
    SyringeVolume = value;
    btnV->setText(QStringLiteral("V, мл = ") + text);
    AskRange();
}
