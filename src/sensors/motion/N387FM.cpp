/*
 * Extends the accelerometer window with three angular-velocity lines on the right axis, fed by
 * channels 3 to 5; every other channel goes to the accelerometer lines. At each start the right
 * axis is reset to GyroAxisMin..GyroAxisMax, then both value axes scale to the data. The legend
 * binding is off while measuring and back on after. On mouse release, each line's caption gets its
 * value at the line marker's index. Export rows run up to the shortest of the six lines.
 */
#include "sensors/motion/N387FM.h"

#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "sensors/motion/MotionExport.h"

#include <QAction>
#include <QLabel>
#include <algorithm>

TfmN387::TfmN387(QWidget *parent) : TfmN347(parent)
{
    PlotAxis *right = Plot0->RightAxis();
    right->SetCaption(QStringLiteral("Угл. скорость"));
    right->SetMinMax(GyroAxisMin, GyroAxisMax);
    right->SetVisible(true);
    // These three pointers are what RateLine maps channels 3, 4 and 5 to.
    Line_0 = AddLine(RateLines[0], PlotAxis::Right);
    Line_1 = AddLine(RateLines[1], PlotAxis::Right);
    Line_2 = AddLine(RateLines[2], PlotAxis::Right);
    // Both value axes follow the data.
    for (QAction *fix : {acFixMinY, acFixMaxY})
        if (!fix->isChecked())
            fix->trigger();
    for (PlotAxis *axis : {Plot0->LeftAxis(), Plot0->RightAxis()}) {
        axis->SetAutoMin(true);
        axis->SetAutoMax(true);
    }
}

void TfmN387::Init()
{
    TfmN347::Init();
    SendCommand(QStringLiteral("GYRO_THRESHOLD=?"), 39);
    SendCommand(QStringLiteral("GYRO_NOISE=?"), 39);
}

void TfmN387::StartMeasure()
{
    TfmN347::StartMeasure();
    SetLegendBound(false);
    // Auto-scaling in an earlier run may have moved the right axis, so its start range is set
    // again here.
    Plot0->RightAxis()->SetMinMax(GyroAxisMin, GyroAxisMax);
    // The ranges set at the start are where both value axes begin; then they follow the data.
    for (PlotAxis *axis : {Plot0->LeftAxis(), Plot0->RightAxis()}) {
        axis->SetAutoMin(true);
        axis->SetAutoMax(true);
    }
}

void TfmN387::StopMeasure()
{
    TfmN347::StopMeasure();
    SetLegendBound(true);
    Plot0->ReplotLater();
}

XYLine *TfmN387::RateLine(int channel) const
{
    // Any channel other than 3, 4 or 5 yields nullptr, which sends the data to the base window.
    return channel == 3 ? Line_0 : channel == 4 ? Line_1 : channel == 5 ? Line_2 : nullptr;
}

void TfmN387::AddData(const std::vector<double> &values, quint8 channel)
{
    XYLine *line = RateLine(channel);
    if (!line)
        return TfmN347::AddData(values, channel);
    for (double v : values) {
        // Times come from this rate line's own count. For example, Count() = 10 gives
        // MotionPointTime(10, Period), regardless of the accelerometer lines.
        line->AddXY(MotionPointTime(line->Count(), Period), v);
        LineMarker0->SetTag(line->Count() - 1);
    }
    // Both axes are fitted only when the line has points, so an empty call on an empty line does
    // nothing.
    if (line->Count() > 0) {
        FitXAxis(line, line->X(line->Count() - 1));
        FitYAxis(line, line->Y(line->Count() - 1));
    }
}

void TfmN387::Plot0MouseUp(Qt::MouseButton button, int x, int y)
{
    TfmN347::Plot0MouseUp(button, x, y);
    lbData->hide();
    // The index comes from the marker's tag. Lines shorter than that index keep their caption.
    const int index = LineMarker0->Tag();
    for (XYLine *line : Plot0->Lines()) {
        if (index < 0 || index >= line->Count())
            continue;
        const QString legend = line->Caption();
        const qsizetype at = legend.indexOf(QLatin1Char('='));
        // Only the text before the first '=' is kept, so repeated releases replace the value
        // instead of appending. For example, "wx=1.2" becomes "wx=" plus the new value.
        const QString name = at < 0 ? legend : legend.left(at);
        line->SetCaption(name + QLatin1Char('=') + Format(FormatY, line->Y(index)));
    }
    Plot0->ReplotLater();
}

void TfmN387::GetDataAsText(QStringList &lines)
{
    QString header = QStringLiteral("t, с\t");
    for (int i = 0; i < 4; ++i)
        if (Lines[size_t(i)]->Active())
            header += QString::fromUtf8(Rows[size_t(i)]->ExportColumn) + QLatin1Char('\t');
    for (XYLine *rate : {Line_0, Line_1, Line_2})
        if (rate->Active())
            header += LegendName(rate->Caption()) + QLatin1Char('\t');
    lines.append(header);
    // For example, counts of 100, 100, 98, 100, 99 and 100 give 98 rows.
    const int rows = std::min({Lines[0]->Count(), Lines[1]->Count(), Lines[2]->Count(), Line_0->Count(),
                               Line_1->Count(), Line_2->Count()});
    const QChar separator = DecimalSeparator();
    for (int i = 0; i < rows; ++i) {
        QString row = FormatFloat(FormatX, Lines[0]->X(i), separator) + QLatin1Char('\t');
        for (XYLine *line : Lines)
            if (line->Active())
                row += ExportCell(line->YValues(), i, FormatY, separator) + QLatin1Char('\t');
        lines.append(row);
    }
}
