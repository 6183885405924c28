/*
 * Runs the rotation speed window, whose unit list (revolutions or radians per second) and hidden
 * type list are settled by the sensor. A user choice sends MEASURE or TYPE, and the list goes back
 * to the confirmed item. Only a reply handled by OnMeasure or OnType changes that item, updates
 * the display and asks again for limits and rates. When no run is in progress, a left click on the
 * plot marks the nearest point, and bb0 sends it to the table.
 */
#include "sensors/models/G547FM.h"

#include "catalogue/MySensor.h"
#include "platform/plot/XYPlot.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace
{
// The confirmed item of a one-letter reply, or `confirmed` when the reply names none.
int confirmedItem(const QString &reply, const char *letters, int confirmed)
{
    // Only single-letter replies count, and the letter's position in `letters` is the item: "R" in
    // "NR" gives 1, while "X", "" or "NR" keep `confirmed`.
    if (reply.size() != 1)
        return confirmed;
    for (int i = 0; letters[i]; ++i)
        if (reply[0] == QLatin1Char(letters[i]))
            return i;
    return confirmed;
}
} // namespace

TfmG547::TfmG547(QWidget *parent) : TfmModelWindow(*FindModelWindowRow(QStringLiteral("TfmG547")), parent)
{
    setWindowTitle(QStringLiteral("Датчик частоты вращения"));
    cbMeasure = new QComboBox(cbMDI);
    cbMeasure->setObjectName(QStringLiteral("cbMeasure"));
    cbMeasure->addItems({QStringLiteral("Оброты в секунду"), QStringLiteral("Радианы в секунду")});
    AddToControlBar(cbMeasure);
    cbType = new QComboBox(cbMDI);
    cbType->setObjectName(QStringLiteral("cbType"));
    cbType->addItems({QStringLiteral("Посторно"), QStringLiteral("Повремянно")});
    cbType->hide();
    AddToControlBar(cbType);
    connect(cbMeasure, &QComboBox::activated, this, [this] { Guarded([this] { cbMeasureChange(); }); });
    connect(cbType, &QComboBox::activated, this, [this] { Guarded([this] { cbTypeChange(); }); });
    connect(bb0, &QPushButton::clicked, this, [this] { Guarded([this] { bb0Click(); }); });
    PrefixReplies.Add(QStringLiteral("MEASURE"),
                      [this](const QString &c, const QString &r, bool &h) { OnMeasure(c, r, h); });
    PrefixReplies.Add(QStringLiteral("TYPE"),
                      [this](const QString &c, const QString &r, bool &h) { OnType(c, r, h); });
}

void TfmG547::Init()
{
    TfmModelWindow::Init();
    SendCommand(QStringLiteral("MEASURE=?"), 1);
}

void TfmG547::InitExperiment(const tMySensor &sensor)
{
    // A stored RadiansPerSecond of 1 picks radians; any other value, or none (read as 0), picks
    // revolutions.
    cbMeasure->setCurrentIndex(sensor.Params.IntValue(QStringLiteral("RadiansPerSecond"), 0) == 1 ? 1 : 0);
    // The choice is sent to the sensor before the base class sets up the experiment.
    cbMeasureChange();
    TfmModelWindow::InitExperiment(sensor);
}

void TfmG547::QueryLimits()
{
    for (const char *query : {"MIN_VALUE=?", "MAX_VALUE=?", "MIN_FREQ=?", "MAX_FREQ=?", "FREQ=?"})
        SendCommand(QString::fromLatin1(query), 39);
}

void TfmG547::ShowMeasure()
{
    cbMeasure->setCurrentIndex(ConfirmedMeasure);
    Plot0->LeftAxis()->SetCaption(ConfirmedMeasure == 0 ? QStringLiteral("n, 1/с")
                                                        : QStringLiteral("w, рад/с"));
}

void TfmG547::OnMeasure(const QString &, const QString &reply, bool &handled)
{
    ConfirmedMeasure = confirmedItem(reply, "NR", ConfirmedMeasure);
    ShowMeasure();
    QueryLimits();
    handled = true;
}

void TfmG547::OnType(const QString &, const QString &reply, bool &)
{
    ConfirmedType = confirmedItem(reply, "ST", ConfirmedType);
    cbType->setCurrentIndex(ConfirmedType);
    QueryLimits();
}

void TfmG547::cbMeasureChange()
{
    SendCommand(cbMeasure->currentIndex() == 1 ? QStringLiteral("MEASURE=R") : QStringLiteral("MEASURE=N"),
                1);
    // A refused or unanswered choice reaches no handler: the list shows the confirmed one.
    ShowMeasure();
}

void TfmG547::cbTypeChange()
{
    SendCommand(cbType->currentIndex() == 1 ? QStringLiteral("TYPE=T") : QStringLiteral("TYPE=S"), 1);
    // As with the unit, the list shows the confirmed type until a TYPE reply changes it.
    cbType->setCurrentIndex(ConfirmedType);
}

void TfmG547::SetModelControlsEnabled(bool on)
{
    cbMeasure->setEnabled(on);
    cbType->setEnabled(on);
}

void TfmG547::SyncStaticMarker(LineMarker *) {}

void TfmG547::Plot0MouseUp(Qt::MouseButton button, int x, int y)
{
    // Other buttons, an empty line or a running measurement keep the base class behaviour.
    if (button != Qt::LeftButton || Line0->Count() == 0 || Measuring())
        return TfmModelWindow::Plot0MouseUp(button, x, y);
    // The click's pixel is turned into an X value and the nearest plotted point is taken, so the
    // marker always sits on data.
    const int index = Line0->NearestByX(Plot0->BottomAxis()->PixelToValue(x));
    const double px = Line0->X(index), py = Line0->Y(index);
    LineMarker0->SetPosition(px);
    LineMarker0->SetTag(index);
    LineMarker0->SetVisible(true);
    // X is shown relative to the static marker: a point at 12.5 with the marker at 10 reads 2.5.
    lbData->setText(QStringLiteral(" ") + BottomCaption() + QStringLiteral(" = ") +
                    Formatted(FormatX, px - StaticMarker0->Position()) + QStringLiteral("\r\n ") +
                    LeftCaption() + QStringLiteral(" = ") + Formatted(FormatY, py));
    lbData->show();
    SetStatusText(LeftCaption() + QStringLiteral(" = ") + Formatted(FormatY, py));
    BroadcastMarker(LineMarker0);
}

void TfmG547::bb0Click()
{
    SendPointToTable(this, LineMarker0, StaticMarker0, Line0, true);
}
