/*
 * Sets up the pH window: a fixed 0..14 pH axis and a tool button that shows the solution
 * temperature and lets the user change it. Init first sets the sensor to 20 °C, then asks
 * "EXT_TEMP=?"; the reply goes through OnGetExtTemp onto the button. The button is off while a run
 * is going. SolutionTemperature builds a fresh prefix and 0..100 bounds on every call, and Show
 * and Ask use it on the button.
 */
#include "sensors/calibrated/H347FM.h"

#include "platform/plot/XYPlot.h"

#include <QToolButton>

TfmH347::TfmH347(QWidget *parent) : TfmCalibratedSensor(parent)
{
    Plot0->LeftAxis()->SetCaption(QStringLiteral("pH"));
    // Fifteen ticks over 0..14 put one tick on each pH unit.
    Plot0->LeftAxis()->SetTicks(15);
    MinY = 0;
    MaxY = 14;
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
    sbTemp = new QToolButton(cbMDI);
    sbTemp->setObjectName(QStringLiteral("sbTemp"));
    sbTemp->setText(SolutionTemperature().prefix);
    sbTemp->setAutoRaise(true);
    AddToControlBar(sbTemp);
    connect(sbTemp, &QToolButton::clicked, this, [this] { Guarded([this] { sbTempClick(); }); });
    ExactReplies.Add(QStringLiteral("EXT_TEMP=?"),
                     [this](const QString &c, const QString &r, bool &h) { OnGetExtTemp(c, r, h); });
}

TypedTemperature TfmH347::SolutionTemperature()
{
    TypedTemperature t;
    t.prefix = QStringLiteral("T раствора,°C=");
    t.entry.kind = BoundedEntry::Kind::Real;
    t.entry.min = 0;
    t.entry.max = 100;
    t.entry.prompt = QStringLiteral("Введите температуру раствора, °C:");
    t.entry.rangeMessage = QStringLiteral("Температура раствора должна лежать в пределах от 0 до 100 °C.");
    return t;
}

void TfmH347::Init()
{
    TfmCalibratedSensor::Init();
    // Every new window starts the sensor at 20 °C, then shows what the sensor holds.
    SendCommand(QStringLiteral("EXT_TEMP=20"), 0);
    // The button shows 20 before the sensor's reply to the query arrives.
    SolutionTemperature().Show(*sbTemp, QStringLiteral("20"));
    SendCommand(QStringLiteral("EXT_TEMP=?"), 39);
}

void TfmH347::StartMeasure()
{
    TfmCalibratedSensor::StartMeasure();
    // The temperature cannot be changed while a run is going; StopMeasure turns the button back on
    // before the base stops.
    sbTemp->setEnabled(false);
}

void TfmH347::StopMeasure()
{
    sbTemp->setEnabled(true);
    TfmCalibratedSensor::StopMeasure();
}

void TfmH347::OnGetUnits(const QString &, const QString &, bool &handled)
{
    // pH has no units: the axis shows the sensor's caption alone, whatever units it names.
    Units.clear();
    // The caption is set only when the window has exactly one plot. Units are cleared in every
    // case.
    const QList<XYPlot *> plots = findChildren<XYPlot *>();
    if (plots.size() == 1)
        plots.first()->LeftAxis()->SetCaption(ValueCaption);
    handled = true;
}

void TfmH347::OnGetExtTemp(const QString &, const QString &reply, bool &handled)
{
    SolutionTemperature().Show(*sbTemp, reply);
    handled = true;
}

void TfmH347::sbTempClick()
{
    const QString caption = sbTemp->text();
    // The default for the dialog is the text after '=': "T раствора,°C=20" gives "20", and a
    // caption without '=' gives an empty default.
    const qsizetype equals = caption.indexOf(QLatin1Char('='));
    SolutionTemperature().Ask(*this, *sbTemp, equals < 0 ? QString() : caption.mid(equals + 1));
}
