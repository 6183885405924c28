/*
 * Drives a hub channel window whose plotted value depends on the sensor's mode. Init finds the
 * channel model from the code the measurement host reports, sets the axis from it, then asks for
 * the ADC reference, ADC drop and mode. The replies reach the handlers registered in the
 * constructor. Each MODE reply fixes the confirmed mode and asks again for limits and rates, whose
 * replies set the value range. During a run AddData plots block means, which in linear mode are
 * converted by the model with the current correction.
 */
#include "sensors/models/DatAMeasureMDIFM.h"

#include "core/Exceptions.h"
#include "core/Functions.h"
#include "measure/MeasureHost.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "sensors/common/BoundedEntry.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>
#include <limits>
#include <optional>

namespace
{
[[noreturn]] void badReply(const char *handler, const QString &command, const QString &reply)
{
    throw Exception(QString::fromLatin1(handler) + QStringLiteral(":\r\n -> \"") + command +
                    QStringLiteral("\"\r\n <- \"") + reply + QLatin1Char('"'));
}

double readNumber(const char *handler, const QString &command, const QString &reply)
{
    double value = 0;
    // Blanks are trimmed and the decimal separator adjusted before parsing; a reply that still
    // fails to parse throws an Exception naming the handler, the command and the reply, rather
    // than returning 0.
    if (!TryStrToFloatLocal(FixDecimalSeparator(TrimBlanks(reply)), value))
        badReply(handler, command, reply);
    return value;
}
} // namespace

TfmDatAMeasureMDI::TfmDatAMeasureMDI(QWidget *parent)
    : TfmModelWindow(*FindModelWindowRow(QStringLiteral("TfmDatAMeasureMDI")), parent)
{
    cbInterpol = new QComboBox(cbMDI);
    cbInterpol->setObjectName(QStringLiteral("cbInterpol"));
    cbInterpol->addItems({QStringLiteral("Линейная"), QStringLiteral("АЦП")});
    AddToControlBar(cbInterpol);
    acCalibrateCorrection = new QAction(QStringLiteral(" > 0 < "), this);
    acCalibrateCorrection->setObjectName(QStringLiteral("acCalibrateCorrection"));
    acCalibrateCorrection->setToolTip(QStringLiteral("Скорректировать показания объема"));
    sbCorr = new QToolButton(cbMDI);
    sbCorr->setObjectName(QStringLiteral("sbCorr"));
    sbCorr->setDefaultAction(acCalibrateCorrection);
    AddToControlBar(sbCorr);
    connect(cbInterpol, &QComboBox::activated, this, [this] { Guarded([this] { cbInterpolChange(); }); });
    connect(acCalibrateCorrection, &QAction::triggered, this,
            [this] { Guarded([this] { acCalibrateCorrectionExecute(); }); });
    // Handlers are matched by command: ADC_REF and ADC_DROP exactly as sent, and every command
    // starting with MODE (the query and both switches) reaches OnMode.
    ExactReplies.Add(QStringLiteral("ADC_REF"),
                     [this](const QString &c, const QString &r, bool &h) { OnGetAdcRef(c, r, h); });
    ExactReplies.Add(QStringLiteral("ADC_DROP"),
                     [this](const QString &c, const QString &r, bool &h) { OnGetAdcDrop(c, r, h); });
    PrefixReplies.Add(QStringLiteral("MODE"),
                      [this](const QString &c, const QString &r, bool &h) { OnMode(c, r, h); });
    acCalibrateCorrectionUpdate();
}

bool TfmDatAMeasureMDI::Linear() const
{
    // Without a model there is nothing to convert with, so a null Model counts as ADC mode
    // whatever the list shows.
    return Model && cbInterpol->currentIndex() == 0;
}

void TfmDatAMeasureMDI::Init()
{
    if (MeasureHost *host = MeasureHost::Get())
        ModelCode = host->SensorModelCode(Tag);
    Model = FindHubChannelModel(ModelCode);
    if (Model) {
        FormatY = QString::fromUtf8(Model->FormatY);
        Plot0->LeftAxis()->SetTicks(11);
        Plot0->LeftAxis()->SetCaption(QString::fromUtf8(Model->Caption));
        SetYRange(Model->MinY, Model->MaxY);
    }
    acCalibrateCorrectionUpdate();
    TfmModelWindow::Init();
    // The sensor's caption and units must not replace the model's.
    if (Model)
        Plot0->LeftAxis()->SetCaption(QString::fromUtf8(Model->Caption));
    SendCommand(QStringLiteral("ADC_REF"), 39);
    SendCommand(QStringLiteral("ADC_DROP"), 39);
    SendCommand(QStringLiteral("MODE=?"), 1);
}

void TfmDatAMeasureMDI::QueryLimitsAndRates()
{
    for (const char *query : {"MIN_VALUE=?", "MAX_VALUE=?", "MIN_FREQ=?", "MAX_FREQ=?", "FREQ=?"})
        SendCommand(QString::fromLatin1(query), 39);
}

void TfmDatAMeasureMDI::OnMode(const QString &, const QString &reply, bool &handled)
{
    m_modeAnswered = true;
    if (reply == QLatin1String("A"))
        m_confirmedMode = 1;
    else if (reply == QLatin1String("L"))
        m_confirmedMode = 0;
    else
        m_confirmedMode = cbInterpol->currentIndex(); // the acknowledgement of a switch
    cbInterpol->setCurrentIndex(m_confirmedMode);
    // Limits depend on the mode, so every answer asks for them again; their replies then pass
    // through LimitOf.
    QueryLimitsAndRates();
    handled = true;
}

void TfmDatAMeasureMDI::cbInterpolChange()
{
    m_modeAnswered = false;
    // The flag is cleared first and only OnMode sets it, so the check below sees whether a MODE
    // reply was handled before SendCommand returned.
    SendCommand(cbInterpol->currentIndex() == 1 ? QStringLiteral("MODE=A") : QStringLiteral("MODE=L"), 0);
    // A refused switch leaves the sensor in its mode, and so the list.
    if (!m_modeAnswered)
        cbInterpol->setCurrentIndex(m_confirmedMode);
}

double TfmDatAMeasureMDI::LimitOf(const char *handler, const QString &command, const QString &reply,
                                  double modelValue)
{
    // In linear mode the reply is ignored and the model's bound is used; in ADC mode the reply
    // must parse, or readNumber throws.
    return Linear() ? modelValue : readNumber(handler, command, reply);
}

void TfmDatAMeasureMDI::OnGetMinValue(const QString &command, const QString &reply, bool &handled)
{
    MinY = LimitOf("TfmDatAMeasureMDI::OnGetMinValue", command, reply, Model ? Model->MinY : MinY);
    // Min and max replies arrive one at a time, so each is applied together with the other's
    // stored value.
    SetYRange(MinY, MaxY);
    handled = true;
}

void TfmDatAMeasureMDI::OnGetMaxValue(const QString &command, const QString &reply, bool &handled)
{
    MaxY = LimitOf("TfmDatAMeasureMDI::OnGetMaxValue", command, reply, Model ? Model->MaxY : MaxY);
    SetYRange(MinY, MaxY);
    handled = true;
}

void TfmDatAMeasureMDI::SetYRange(double min, double max)
{
    // The stored pair may be half-way between two ranges; the axis takes only a real span.
    MinY = min;
    MaxY = max;
    // For example, moving from 0..10 to 20..50: the minimum reply leaves the pair at 20..10, which
    // is stored but not drawn; the maximum reply makes it 20..50, and the axis follows.
    if (min < max)
        TfmModelWindow::SetYRange(min, max);
}

void TfmDatAMeasureMDI::OnGetAdcRef(const QString &command, const QString &reply, bool &handled)
{
    AdcRef = readNumber("TfmDatAMeasureMDI::OnGetAdcRef", command, reply);
    handled = true;
}

void TfmDatAMeasureMDI::OnGetAdcDrop(const QString &command, const QString &reply, bool &handled)
{
    AdcDrop = readNumber("TfmDatAMeasureMDI::OnGetAdcDrop", command, reply);
    handled = true;
}

void TfmDatAMeasureMDI::StartMeasure()
{
    TfmModelWindow::StartMeasure();
    m_averager.Start(AveragingCount());
    acCalibrateCorrectionUpdate();
}

void TfmDatAMeasureMDI::StopMeasure()
{
    TfmModelWindow::StopMeasure();
    acCalibrateCorrectionUpdate();
}

void TfmDatAMeasureMDI::AddData(const std::vector<double> &values, quint8 channel)
{
    if (channel != 0)
        return;
    std::optional<double> newest;
    // Add returns only the means of blocks these values completed, possibly none. Each becomes one
    // plotted point, and only the newest is shown as the reading.
    for (double mean : m_averager.Add(values)) {
        // Linear already implies a model, so Convert is never reached with a null Model. A changed
        // correction applies only to means converted from then on.
        newest = Linear() ? Model->Convert(mean, Correction) : mean;
        AddPoint(*newest);
    }
    if (newest)
        ShowReading(*newest);
    // The unfinished block's sum and the count it still lacks are copied out after every call,
    // even when no block completed.
    AverageSum = m_averager.Sum();
    AverageCountdown = m_averager.Missing();
    const int count = Line0->Count();
    if (count == 0)
        return;
    TransferNewPoints();
    LineMarker0->SetTag(count - 1);
    FitXAxis(Line0, Line0->X(count - 1));
    FitYAxis(Line0, Line0->Y(count - 1));
}

void TfmDatAMeasureMDI::acCalibrateCorrectionUpdate()
{
    // Enabled only for models that take a correction; the constructor, Init and each start and
    // stop evaluate it again.
    acCalibrateCorrection->setEnabled(Model && Model->Correction);
}

void TfmDatAMeasureMDI::acCalibrateCorrectionExecute()
{
    BoundedEntry entry;
    entry.kind = BoundedEntry::Kind::Real;
    // The entry is bounded only by the double range, so any finite correction, negative ones
    // included, is accepted.
    entry.min = -std::numeric_limits<double>::max();
    entry.max = std::numeric_limits<double>::max();
    entry.prompt = QStringLiteral("Введите коррекцию объема, мл:");
    QString text = FormatFloat(FormatY, Correction, DecimalSeparator());
    double value = 0;
    if (AskBoundedEntry(this, entry, text, value))
        Correction = value;
}
