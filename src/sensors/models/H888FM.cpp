/*
 * Shows three particle concentrations from channels 0 to 2 as three series on one plot. AddData
 * appends each value unaveraged to its channel's series at the series' own count times the period,
 * so the series keep separate time positions. It also updates the status line with the newest
 * value of each active series. Export, readouts and the point button walk the three series by
 * index through Series and skip any index a series lacks. Init asks for ADC_REF and ADC_DROP,
 * which the exact-reply handlers parse into numbers.
 */
#include "sensors/models/H888FM.h"

#include "core/Exceptions.h"
#include "core/Functions.h"
#include "platform/AppMessage.h"
#include "platform/plot/XYPlot.h"
#include "sensors/common/DrawLegend.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <set>

namespace
{
// Indexed by channel, used by the status line and the readouts.
const char *const ValueLabels[] = {"PM 1, мкг/м^3 = ", "PM 2.5, мкг/м^3 = ", "PM 10, мкг/м^3 = "};
// Export column headers, in the same channel order.
const char *const ColumnTitles[] = {"PM 1, мкг/м^3", "PM 2.5, мкг/м^3", "PM 10, мкг/м^3"};

// Trims blanks and normalizes the decimal separator before parsing. An unparsable reply throws
// with the handler name, the command and the reply, and the caller's field keeps its previous
// value.
double readNumber(const char *handler, const QString &command, const QString &reply)
{
    double value = 0;
    if (!TryStrToFloatLocal(FixDecimalSeparator(TrimBlanks(reply)), value))
        throw Exception(QString::fromLatin1(handler) + QStringLiteral(":\r\n -> \"") + command +
                        QStringLiteral("\"\r\n <- \"") + reply + QLatin1Char('"'));
    return value;
}
} // namespace

TfmH888::TfmH888(QWidget *parent) : TfmModelWindow(*FindModelWindowRow(QStringLiteral("TfmH888")), parent)
{
    setWindowTitle(QStringLiteral("Датчик качества воздуха"));
    Line0->SetCaption(QStringLiteral("PM 1"));
    Line1 = new XYLine(Plot0);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->SetPenColor(PlotColors::Blue);
    Line1->SetCaption(QStringLiteral("PM 2.5"));
    Line2 = new XYLine(Plot0);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->SetPenColor(PlotColors::Lime);
    Line2->SetCaption(QStringLiteral("PM 10"));
    for (XYLine *line : {Line1, Line2}) {
        line->SetPenWidth(2);
        line->SetPointsVisible(false);
    }
    // Every value is a point: no averaging here.
    edAVG->hide();
    chAVG->hide();
    // The legend is drawn after each paint, only when a painter is supplied.
    connect(Plot0, &XYPlot::DrawEnd, this, [this](QPainter *painter) {
        if (painter)
            DrawLegend(Plot0, *painter);
    });
    // Connects bb0 to this class's own handler, which sends a point for every series that has one.
    connect(bb0, &QPushButton::clicked, this, [this] { Guarded([this] { bb0Click(); }); });
    ExactReplies.Add(QStringLiteral("ADC_REF"),
                     [this](const QString &c, const QString &r, bool &h) { OnGetAdcRef(c, r, h); });
    ExactReplies.Add(QStringLiteral("ADC_DROP"),
                     [this](const QString &c, const QString &r, bool &h) { OnGetAdcDrop(c, r, h); });
}

// Channels outside 0 to 2 give null, and AddData then drops their values.
XYLine *TfmH888::Series(int channel) const
{
    switch (channel) {
    case 0:
        return Line0;
    case 1:
        return Line1;
    case 2:
        return Line2;
    default:
        return nullptr;
    }
}

void TfmH888::Init()
{
    TfmModelWindow::Init();
    SendCommand(QStringLiteral("ADC_REF"), 39);
    SendCommand(QStringLiteral("ADC_DROP"), 39);
}

void TfmH888::OnGetAdcRef(const QString &command, const QString &reply, bool &handled)
{
    AdcRef = readNumber("TfmH888::OnGetAdcRef", command, reply);
    handled = true;
}

void TfmH888::OnGetAdcDrop(const QString &command, const QString &reply, bool &handled)
{
    AdcDrop = readNumber("TfmH888::OnGetAdcDrop", command, reply);
    handled = true;
}

void TfmH888::StartMeasure()
{
    // The base clears Line0 unless the curve is kept; PM 2.5 and PM 10 always start empty.
    TfmModelWindow::StartMeasure();
    Line1->Clear();
    Line2->Clear();
}

void TfmH888::AddData(const std::vector<double> &values, quint8 channel)
{
    XYLine *series = Series(channel);
    if (!series)
        return;
    // Period is in microseconds. For example, a period of 500000 gives t = 0.5 s, so the fourth
    // point of a series lands at 1.5 s.
    const double t = Period * 0.000001;
    for (double v : values) {
        series->AddXY(series->Count() * t, v);
        // The line marker follows the newest point of the series that just grew, whichever channel
        // it is.
        LineMarker0->SetTag(series->Count() - 1);
    }
    QString status;
    // Series(c) is non-null for c in 0 to 2; inactive or empty series are left out of the status.
    for (int c = 0; c < 3; ++c) {
        const XYLine *line = Series(c);
        if (line->Active() && line->Count() > 0)
            status += QString::fromUtf8(ValueLabels[c]) + Formatted(FormatY, line->Y(line->Count() - 1)) +
                      QLatin1Char('\t');
    }
    SetStatusText(status);
    // An empty batch for an empty series leaves the axes alone.
    if (series->Count() == 0)
        return;
    const int last = series->Count() - 1;
    FitXAxis(series, series->X(last));
    FitYAxis(series, series->Y(last));
}

// Times come only from Line0, so the rows follow PM 1. A longer PM 2.5 or PM 10 series loses its
// extra points, and a shorter one leaves empty cells.
void TfmH888::GetDataAsText(QStringList &lines)
{
    QString header = BottomCaption() + QLatin1Char('\t');
    for (int c = 0; c < 3; ++c)
        if (Series(c)->Active())
            header += QString::fromUtf8(ColumnTitles[c]) + QLatin1Char('\t');
    lines.append(header);
    auto row = [&](int i) {
        QString line = Formatted(FormatX, Line0->X(i)) + QLatin1Char('\t');
        for (int c = 0; c < 3; ++c) {
            const XYLine *series = Series(c);
            if (!series->Active())
                continue;
            if (i < series->Count())
                line += Formatted(FormatY, series->Y(i));
            line += QLatin1Char('\t');
        }
        lines.append(line);
    };
    if (!ChosenPoints.empty()) {
        std::sort(ChosenPoints.begin(), ChosenPoints.end());
        // The set orders the indexes and drops duplicates, so each chosen point is written once in
        // ascending order; indexes outside Line0 are skipped.
        for (int i : std::set<int>(ChosenPoints.begin(), ChosenPoints.end()))
            if (i >= 0 && i < Line0->Count())
                row(i);
        return;
    }
    if (Line0->Count() == 0)
        return;
    // Without chosen points the export runs between the markers in either order and defaults to
    // all points. For example, a static tag of 7 and a line tag of 3 export rows 3 to 7.
    int a = StaticMarker0->Visible() ? StaticMarker0->Tag() : 0;
    int b = LineMarker0->Visible() ? LineMarker0->Tag() : Line0->Count() - 1;
    if (a > b)
        std::swap(a, b);
    for (int i = std::max(0, a); i <= std::min(b, Line0->Count() - 1); ++i)
        row(i);
}

QString TfmH888::PmReadout(int k) const
{
    QString text;
    for (int c = 0; c < 3; ++c) {
        const XYLine *series = Series(c);
        // An index outside a series omits that series' line.
        if (series->Active() && k >= 0 && k < series->Count())
            text +=
                QString::fromUtf8(ValueLabels[c]) + Formatted(FormatY, series->Y(k)) + QStringLiteral("\r\n");
    }
    return text;
}

void TfmH888::Plot0MouseUp(Qt::MouseButton button, int x, int)
{
    // No readout while measuring or before PM 1 has points; the click picks the Line0 point
    // nearest in time.
    if (Measuring() || Line0->Count() == 0)
        return;
    const double value = Plot0->BottomAxis()->PixelToValue(x);
    const int index = Line0->NearestByX(value);
    const QString bottom = BottomCaption() + QStringLiteral(" = ");
    if (button == Qt::LeftButton) {
        const double px = Line0->X(index);
        LineMarker0->SetPosition(px);
        LineMarker0->SetTag(index);
        LineMarker0->SetVisible(true);
        BroadcastMarker(LineMarker0);
        const QString pm = PmReadout(index);
        lbData->setText(pm + bottom + Formatted(FormatX, px) + QStringLiteral("\r\nd") + bottom +
                        Formatted(FormatX, px - StaticMarker0->Position()));
        lbData->show();
        QString status = pm;
        SetStatusText(status.replace(QStringLiteral("\r\n"), QStringLiteral("\t")));
    } else if (button == Qt::RightButton) {
        const int lineIndex = LineMarker0->Tag();
        // A right click left of the visible axis, while the line marker is on an existing point,
        // puts the reference marker back to 0. The difference line then equals the line marker's
        // time.
        if (value < Plot0->BottomAxis()->Min() && lineIndex < Line0->Count()) {
            StaticMarker0->SetVisible(false);
            StaticMarker0->SetPosition(0);
            StaticMarker0->SetTag(0);
            const double px = LineMarker0->Position();
            lbData->setText(PmReadout(lineIndex) + bottom + Formatted(FormatX, px) + QStringLiteral("\r\nd") +
                            bottom + Formatted(FormatX, px - StaticMarker0->Position()));
            BroadcastMarker(StaticMarker0);
            lbData->show();
            return;
        }
        // Any other right click places the reference marker through the base readout.
        RightReadout(index, true);
    }
}

void TfmH888::bb0Click()
{
    const int index = LineMarker0->Tag();
    for (int c = 0; c < 3; ++c) {
        XYLine *series = Series(c);
        // A series without a point at the marker has nothing to send.
        if (series->Active() && index >= 0 && index < series->Count())
            SendPointToTable(this, LineMarker0, StaticMarker0, series, true);
    }
    // Sent once, after all series have sent their points.
    PostAppMessage(AppMsg::SyncPointStore, Tag);
}
