/*
 * Window of the three-colour sensor. Channels 0, 1 and 2 each feed their own line, and every
 * incoming value is multiplied by Factor so the lines hold the quantity chosen in cbType.
 * Switching the quantity rescales the stored points, the Y range and Factor together, and
 * m_shownType records which quantity the points are in. Both markers sit on Line0's points and
 * read out every active line at that index. Readiness and set-up follow the same code as TfmN62X.
 */
#include "sensors/optical/N949FM.h"

#include "platform/AppMessage.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYPlot.h"
#include "sensors/optical/N62XFM.h"
#include "sensors/optical/ReadyQuery.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace
{
constexpr double AbsorptionPerDensity = 0.676;
const char *const colourTags[] = {"[кр]", "[зел]", "[син]"};
} // namespace

double OpticalFactorOf(int typeEntry)
{
    return typeEntry == 1 ? AbsorptionPerDensity : 1.0;
}

double OpticalSwitchMultiplier(int newTypeEntry)
{
    // Going to entry 1 multiplies by 0.676 and going anywhere else divides by it. So a density of
    // 10 becomes 6.76 as A and returns to 10 as D. This only holds if the values are in the other
    // quantity, which cbTypeChange checks first.
    return newTypeEntry == 1 ? AbsorptionPerDensity : 1.0 / AbsorptionPerDensity;
}

TfmN949::TfmN949(QWidget *parent) : tStreamPlotWindow(parent)
{
    Plot0->BottomAxis()->SetCaption(QStringLiteral("t, с"));
    // The quantity of the first entry until the sensor names its own.
    Plot0->LeftAxis()->SetCaption(QStringLiteral("D"));
    Line1 = new XYLine(Plot0);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->SetPenColor(PlotColors::Green);
    Line1->SetPenWidth(2);
    Line2 = new XYLine(Plot0);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->SetPenColor(PlotColors::Blue);
    Line2->SetPenWidth(2);
    edAVG->hide();
    bbSetup = new QPushButton(QStringLiteral("&Настройка"), cbMDI);
    bbSetup->setObjectName(QStringLiteral("bbSetup"));
    cbType = new QComboBox(cbMDI);
    cbType->setObjectName(QStringLiteral("cbType"));
    cbType->addItems({QStringLiteral("Опт. плотность"), QStringLiteral("Коэф. поглощения")});
    cbType->setCurrentIndex(0);
    AddToControlBar(bbSetup);
    AddToControlBar(cbType);
    ExactReplies.Add(QStringLiteral("READY=?"),
                     [this](const QString &c, const QString &r, bool &h) { OnReady(c, r, h); });
    connect(cbType, &QComboBox::activated, this, [this] { Guarded([this] { cbTypeChange(); }); });
    connect(bbSetup, &QPushButton::clicked, this, [this] { Guarded([this] { bbSetupClick(); }); });
}

XYLine *TfmN949::LineOf(int line) const
{
    switch (line) {
    case 0:
        return Line0;
    case 1:
        return Line1;
    case 2:
        return Line2;
    // Any other channel number gives null, so AddData drops data for channels above 2.
    default:
        return nullptr;
    }
}

QString TfmN949::LineName(int line) const
{
    // The clamp keeps an out-of-range index on the first or last colour tag instead of reading
    // past the array.
    const QString tag = QString::fromUtf8(colourTags[std::clamp(line, 0, 2)]);
    switch (cbType->currentIndex()) {
    case 0:
        return QStringLiteral("D") + tag;
    case 1:
        return QStringLiteral("A") + tag;
    default:
        return QStringLiteral("<Неизвестно>") + tag;
    }
}

void TfmN949::AddData(const std::vector<double> &values, quint8 channel)
{
    XYLine *line = LineOf(channel);
    if (!line || values.empty())
        return;
    const double t = Period * 0.001 * 0.001;
    for (double v : values) {
        // The x step is Period times 0.001 twice, so a Period of 100000 gives 0.1. Each x is the
        // step times the count before the point is added, so a line starts at 0 and its third
        // point sits at 0.2. Each value is scaled by Factor into the shown quantity.
        line->AddXY(t * line->Count(), v * Factor);
        LineMarker0->SetTag(line->Count() - 1);
    }
    QString status;
    // The status line shows the newest value of each active, non-empty line, separated by tabs.
    for (int i = 0; i < 3; ++i) {
        const XYLine *l = LineOf(i);
        if (l->Active() && l->Count() > 0)
            status +=
                LineName(i) + QStringLiteral(" = ") + Marks->Fy(l->Y(l->Count() - 1)) + QLatin1Char('\t');
    }
    SetStatusText(status);
    FitXAxis(line, line->X(line->Count() - 1));
    FitYAxis(line, line->Y(line->Count() - 1));
}

void TfmN949::cbTypeChange()
{
    const int entry = cbType->currentIndex();
    // An entry other than 0 or 1, such as -1 when nothing is selected, changes nothing.
    if (entry != 0 && entry != 1)
        return;
    Plot0->LeftAxis()->SetCaption(entry == 0 ? QStringLiteral("D") : QStringLiteral("A"));
    // Choosing the quantity already shown converts nothing: the values are in it already.
    const double multiplier = entry == m_shownType ? 1.0 : OpticalSwitchMultiplier(entry);
    // m_shownType and Factor change together, so points arriving later are scaled into the same
    // quantity as the rescaled old ones.
    m_shownType = entry;
    Factor = OpticalFactorOf(entry);
    // With MinY 0 and MaxY 100, switching from D to A shows 0 .. 67.6.
    SetYRange(MinY * multiplier, MaxY * multiplier);
    // The readout, status and markers are hidden because their text still carries values in the
    // previous quantity.
    lbData->hide();
    SetStatusText(QString());
    LineMarker0->SetVisible(false);
    StaticMarker0->SetVisible(false);
    for (int i = 0; i < 3; ++i) {
        XYLine *line = LineOf(i);
        for (int p = 0; p < line->Count(); ++p)
            line->SetXY(p, line->X(p), line->Y(p) * multiplier);
    }
}

bool TfmN949::IsReady()
{
    if (DateAsksReady(DeviceDate))
        return AskReady(*this);
    return ReadyState > 0;
}

void TfmN949::OnReady(const QString &, const QString &reply, bool &handled)
{
    ReadyState = ReadyStateOfYesReply(reply);
    handled = true;
}

void TfmN949::bbSetupClick()
{
    PostAppMessage(AppMsg::TuneSensor, Tag, OpticalTuningSeconds);
}

void TfmN949::StartMeasure()
{
    // After the base start, all three lines are emptied and both markers go back to index 0, so a
    // new run's indices start at its first point.
    TfmDatMeasureMDI::StartMeasure();
    SetActionsEnabled(false);
    for (int i = 0; i < 3; ++i)
        LineOf(i)->Clear();
    LineMarker0->SetVisible(false);
    LineMarker0->SetTag(0);
    Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
    lbData->hide();
    bb0->hide();
    StaticMarker0->SetVisible(false);
    StaticMarker0->SetTag(0);
    bbSetup->setEnabled(false);
    cbType->setEnabled(false);
    Plot0->SetZoomEnabled(false);
    Plot0->SetPanEnabled(false);
}

void TfmN949::StopMeasure()
{
    SetActionsEnabled(true);
    Plot0->SetZoomEnabled(true);
    Plot0->SetPanEnabled(true);
    StaticMarker0->SetPosition(0);
    StaticMarker0->SetTag(0);
    Marks->PlaceButton();
    bb0->show();
    bbSetup->setEnabled(true);
    cbType->setEnabled(true);
    TfmDatMeasureMDI::StopMeasure();
}

QString TfmN949::ValuesText(int index) const
{
    QString text;
    for (int i = 0; i < 3; ++i) {
        const XYLine *line = LineOf(i);
        // A line with no point at index is left out, and each listed line ends with \r\n.
        if (line->Active() && index >= 0 && index < line->Count())
            text += LineName(i) + QStringLiteral(" = ") + Marks->Fy(line->Y(index)) + QStringLiteral("\r\n");
    }
    return text;
}

void TfmN949::PlaceLineMarker(int index, bool broadcast)
{
    // The position comes from Line0, so index must be a valid point of Line0; both callers take it
    // from Line0->NearestByX.
    const double x = Line0->X(index);
    LineMarker0->SetPosition(x);
    LineMarker0->SetTag(index);
    LineMarker0->SetVisible(true);
    const QString values = ValuesText(index);
    lbData->setText(values + Marks->XText(x, x - StaticMarker0->Position()));
    lbData->show();
    SetStatusText(QString(values).replace(QStringLiteral("\r\n"), QStringLiteral("\t")));
    if (broadcast)
        BroadcastMarker(LineMarker0);
}

void TfmN949::Plot0MouseUp(Qt::MouseButton button, int x, int)
{
    // Clicks do nothing while bb0 is hidden, as StartMeasure leaves it for a whole run, or while
    // Line0 has no points.
    if (bb0->isHidden() || Line0->Count() == 0)
        return;
    const double xc = Plot0->BottomAxis()->PixelToValue(x);
    const int lineIndex = LineMarker0->Tag();
    // A right click left of the bottom axis minimum, with the line marker on a valid point, resets
    // the reference marker. The readout then passes the marker's x for both XText arguments.
    if (button == Qt::RightButton && xc < Plot0->BottomAxis()->Min() && lineIndex >= 0 &&
        lineIndex < Line0->Count()) {
        Marks->ResetStaticMarker();
        const double px = LineMarker0->Position();
        lbData->setText(ValuesText(lineIndex) + Marks->XText(px, px));
        lbData->show();
        BroadcastMarker(StaticMarker0);
        return;
    }
    const int index = Line0->NearestByX(xc);
    if (button == Qt::LeftButton) {
        PlaceLineMarker(index, true);
    } else if (button == Qt::RightButton) {
        Marks->PlaceStaticMarker(index);
        BroadcastMarker(StaticMarker0);
    }
}

void TfmN949::SyncStaticMarker(LineMarker *marker)
{
    Marks->SyncStaticMarker(marker);
}

void TfmN949::SyncLineMarker(LineMarker *marker)
{
    if (marker && Line0->Count() > 0)
        PlaceLineMarker(Line0->NearestByX(marker->Position()), false);
}

void TfmN949::bb0Click()
{
    for (int i = 0; i < 3; ++i)
        if (LineOf(i)->Active())
            SendPointToTable(this, LineMarker0, StaticMarker0, LineOf(i), true);
    PostAppMessage(AppMsg::SyncPointStore, Tag, 0);
}

void TfmN949::GetDataAsText(QStringList &lines)
{
    QString header = QStringLiteral("t, с\t");
    for (int i = 0; i < 3; ++i)
        if (LineOf(i)->Active())
            header += LineName(i) + QLatin1Char('\t');
    lines.append(header);
    std::vector<int> points = ExportedPoints(ChosenPoints, Line0->Count(), LineMarker0, StaticMarker0);
    // A point chosen twice is listed once.
    points.erase(std::unique(points.begin(), points.end()), points.end());
    for (int index : points) {
        // Each row takes its time from Line0. An active line shorter than the index gets an empty
        // cell so the columns stay aligned.
        QString text = Marks->Fx(Line0->X(index)) + QLatin1Char('\t');
        for (int i = 0; i < 3; ++i) {
            const XYLine *line = LineOf(i);
            if (line->Active())
                text += (index < line->Count() ? Marks->Fy(line->Y(index)) : QString()) + QLatin1Char('\t');
        }
        lines.append(text);
    }
}
