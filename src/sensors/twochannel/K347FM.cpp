/*
 * Configures the shared two-channel window for a pressure-temperature sensor: pressure against
 * temperature, plus each against time. The constructor renames the base class's plots and lines to
 * the form's names. It adds a resolution box whose index is sent as the sensor's mode, and routes
 * the "DS_MODE=?" reply to OnGetResolution, which sets the box back without firing its handler.
 * Init queries the reference, table, mode, subchannel and both channels' limits. The box is locked
 * during a measurement.
 */
#include "sensors/twochannel/K347FM.h"

#include "catalogue/NameValueList.h"
#include "core/Exceptions.h"
#include "core/LogFile.h"
#include "platform/plot/XYPlot.h"

#include <QComboBox>
#include <QEvent>
#include <QSignalBlocker>

namespace
{

// Both x captions read temperature, and the temperature axis defaults to -55..120.
const TwoChannelDescriptor k347{
    .ChannelKey = "SUBCHANNEL",
    .Items = {"Давление", "Температура"},
    .Pages = {"P(T)", "P(t); T(t)"},
    .FirstPage = 0,
    .FCaption = "P, кПа",
    .XCaption = "t, °C",
    .XTimeCaption = "t, °C",
    .XMinName = "T_MIN",
    .XMaxName = "T_MAX",
    .XMinDefault = -55,
    .XMaxDefault = 120,
    .FormatY1 = "0.###",
    .ExtraQueries = {},
    .FormatY1Name = nullptr,
    .AnnouncesMarkers = false,
    .PostsStoredPoint = false,
};

} // namespace

TfmK347::TfmK347(QWidget *parent) : TfmTwoChannel(k347, parent)
{
    cbChannel->hide();
    cbInterpol->hide();
    // These are aliases, not new objects: each name points at the base class's plot or line.
    PlotPT = PlotFX;
    PlotP = PlotF;
    PlotT = PlotX;
    LinePT = LineFX;
    LineP = LineF;
    LineT = LineX;
    PlotPT->setObjectName(QStringLiteral("PlotPT"));
    PlotP->setObjectName(QStringLiteral("PlotP"));
    PlotT->setObjectName(QStringLiteral("PlotT"));
    LinePT->setObjectName(QStringLiteral("LinePT"));
    LineP->setObjectName(QStringLiteral("LineP"));
    LineT->setObjectName(QStringLiteral("LineT"));
    // Only the temperature plot zooms without a key held.
    PlotT->SetZoomModifiers(Qt::ShiftModifier);

    cbBits = new QComboBox(cbMDI);
    cbBits->setObjectName(QStringLiteral("cbBits"));
    cbBits->addItems({QStringLiteral("9 бит"), QStringLiteral("10 бит"), QStringLiteral("11 бит"),
                      QStringLiteral("12 бит")});
    // Index 3 (12 bits) is shown until the sensor's reply says otherwise.
    cbBits->setCurrentIndex(3);
    AddToControlBar(cbBits);
    connect(cbBits, &QComboBox::activated, this, [this] { Guarded([this] { cbBitsChange(); }); });
    cbMDI->installEventFilter(this);

    ExactReplies.Add(QStringLiteral("DS_MODE=?"),
                     [this](const QString &c, const QString &r, bool &h) { OnGetResolution(c, r, h); });
}

void TfmK347::Init()
{
    // Calls TfmDatMeasureMDI::Init directly rather than TfmTwoChannel's.
    TfmDatMeasureMDI::Init();
    SendCommand(QStringLiteral("ADC_REF"), 39);
    SendCommand(QStringLiteral("ADC_DROP"), 39);
    SendCommand(QStringLiteral("TABLE=?"), 1);
    SendCommand(QStringLiteral("DS_MODE=?"), 1);
    SendCommand(QStringLiteral("SUBCHANNEL=?"), 1);
    // Limits are read per channel, so each pair of queries follows a switch to that channel.
    for (int n = 0; n < 2; ++n) {
        SwitchChannel(n);
        SendCommand(QStringLiteral("MIN_VALUE=?"), 39);
        SendCommand(QStringLiteral("MAX_VALUE=?"), 39);
    }
}

void TfmK347::OnMode(const QString &command, const QString &reply, bool &handled)
{
    TfmDatCMeasureMDI::OnMode(command, reply, handled);
}

void TfmK347::cbBitsChange()
{
    SendCommand(QStringLiteral("DS_MODE=") + QString::number(cbBits->currentIndex()), 0);
}

void TfmK347::OnGetResolution(const QString &command, const QString &reply, bool &handled)
{
    int index = 0;
    // A reply that is not an integer throws before handled is set.
    if (!ParseDecimalInt(reply.trimmed(), &index))
        throw EConvertError(QStringLiteral("\"%1\" - недопустимое целое значение").arg(reply.trimmed()));
    handled = true;
    // The box has four items; another number would select nothing the sensor could be told back.
    if (index < 0 || index >= cbBits->count()) {
        LogToProgramLog(QStringLiteral("TfmK347::OnGetResolution: ") + command +
                        QStringLiteral(" - неизвестное разрешение ") + reply.trimmed());
        return;
    }
    // Signals are blocked so that following the sensor does not look like a user change.
    const QSignalBlocker block(cbBits);
    cbBits->setCurrentIndex(index);
}

void TfmK347::StartMeasure()
{
    TfmTwoChannel::StartMeasure();
    cbBits->setEnabled(false);
}

void TfmK347::StopMeasure()
{
    TfmTwoChannel::StopMeasure();
    cbBits->setEnabled(true);
}

bool TfmK347::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cbMDI && event->type() == QEvent::MouseButtonDblClick)
        return true;
    return TfmTwoChannel::eventFilter(watched, event);
}
