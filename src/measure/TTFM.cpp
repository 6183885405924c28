/*
 * Runs the two-temperature plot window. The constructor sets up two point-only curves, the pick
 * markers and a transfer button hidden over the plot. Sensor windows feed points through
 * TemperatureLine and TemperaturePointAdded, which moves LineMarker0 to the newest point and
 * refreshes the legends. StartMeasure clears the curves and markers and hides the button, and
 * StopMeasure shows it again at the plot's top-right corner. Picking copies both markers into
 * every window SensorWindows finds, and the button sends each window's picked point into the
 * processing table, then completes that table.
 */
#include "measure/TTFM.h"

#include "measure/MeasureMDIFM.h"
#include "measure/PresentationHost.h"
#include "measure/PresentationIcons.h"
#include "measure/ProcessTable.h"
#include "measure/TwoTemperature.h"
#include "platform/plot/XYPlot.h"
#include "processing/RecordTable.h"

#include <QAction>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace
{

const QString kSensorModel = QStringLiteral("D347");

// Either marker may be null, and then nothing is copied; the tag travels with the position because
// UpdateReadout reads it as the picked point's index.
void copyMarker(LineMarker *to, const LineMarker *from)
{
    if (!to || !from)
        return;
    to->SetPosition(from->Position());
    to->SetVisible(from->Visible());
    to->SetTag(from->Tag());
}

} // namespace

TfmTT::TfmTT(QWidget *owner, PresentationHost *host) : TfmPreProcess(owner, host)
{
    setObjectName(QStringLiteral("fmTT"));
    resize(611, 490);
    stb->setObjectName(QStringLiteral("StatusBar1"));
    ToolBar1->addAction(tbExportTable);
    ToolBar1->addAction(tbExportPicture);

    PlotAxis *left = Plot0->LeftAxis();
    left->SetCaption(QStringLiteral("t, °C"));
    left->SetMinMax(15, 85);
    PlotAxis *bottom = Plot0->BottomAxis();
    bottom->SetCaption(QStringLiteral("t, с"));
    bottom->SetMinMax(0, 600);
    // Each entry binds a reference to the member pointer, so assigning c.line in the loop fills
    // Line0 and Line1 themselves.
    const struct {
        XYLine *&line;
        const char *name;
        PlotColor color;
    } curves[] = {{Line0, "Line0", PlotColors::Red}, {Line1, "Line1", PlotColors::Green}};
    for (const auto &c : curves) {
        c.line = new XYLine(Plot0);
        c.line->setObjectName(QString::fromLatin1(c.name));
        c.line->SetLineVisible(false);
        c.line->SetPointsVisible(true);
        c.line->SetPointShape(XYLine::Circle);
        c.line->SetPointSize(5);
        c.line->SetPenColor(c.color);
        c.line->SetPointColor(c.color);
        c.line->SetPointFillColor(c.color);
    }
    CreatePickMarkers();

    bb0 = new QToolButton(Plot0);
    bb0->setObjectName(QStringLiteral("bb0"));
    bb0->setIcon(PresentationIcon(QStringLiteral("transfer")));
    bb0->setIconSize(QSize(20, 20));
    bb0->setAutoRaise(true);
    bb0->setToolTip(QStringLiteral("Перенести точку в таблицу обработки"));
    bb0->hide();
    connect(bb0, &QToolButton::clicked, this, [this] { Guarded([this] { bb0Click(); }); });
}

void TfmTT::resizeEvent(QResizeEvent *event)
{
    TfmPreProcess::resizeEvent(event);
    placeTransferButton();
}

void TfmTT::placeTransferButton()
{
    bb0->adjustSize();
    // The button is right-aligned with a 4-pixel margin: on a plot 600 pixels wide, a button 28
    // pixels wide lands at x = 568, y = 4.
    bb0->move(Plot0->width() - bb0->width() - 4, 4);
    bb0->raise();
}

void TfmTT::StartMeasure()
{
    for (XYLine *line : {Line0, Line1}) {
        line->Clear();
        line->SetCaption(QString());
    }
    // Tag 0 and position 0 reset the point index and time that UpdateReadout reads, so a new
    // measurement starts with no stale read-out.
    for (LineMarker *marker : {LineMarker0, StaticMarker0}) {
        marker->SetTag(0);
        marker->SetPosition(0);
        marker->SetVisible(false);
    }
    BeginMeasureView();
    bb0->hide();
    if (isMinimized())
        showNormal();
    Plot0->ReplotLater();
}

void TfmTT::StopMeasure()
{
    EndMeasureView();
    placeTransferButton();
    bb0->show();
}

void TfmTT::UpdateReadout()
{
    const int i = LineMarker0->Tag();
    // The tag indexes the picked point in both curves, and d is the time between the two markers:
    // LineMarker0 at 120 s and StaticMarker0 at 30 s show 90 in the legends.
    const double d = LineMarker0->Position() - StaticMarker0->Position();
    // Each curve is bounds-checked on its own because the two may hold different point counts; a
    // curve without point i keeps its old legend.
    if (i >= 0 && i < Line0->Count())
        Line0->SetCaption(TwoTemperatureLegend(1, Line0->Y(i), d));
    if (i >= 0 && i < Line1->Count())
        Line1->SetCaption(TwoTemperatureLegend(2, Line1->Y(i), d));
    Plot0->ReplotLater();
}

void TfmTT::TemperaturePointAdded(XYLine *line)
{
    if (!line || line->Count() == 0)
        return;
    const int last = line->Count() - 1;
    LineMarker0->SetPosition(line->X(last));
    LineMarker0->SetTag(last);
    UpdateReadout();
}

QList<TfmMeasureMDI *> TfmTT::SensorWindows() const
{
    QList<TfmMeasureMDI *> windows;
    if (!Host)
        return windows;
    for (TfmMeasureMDI *window : Host->PresentationSources()) {
        // Only windows that both carry the model code in their title and are PresentationSource
        // pass, which lets MarkerPicked and bb0Click cast them without a null check.
        if (window && window->windowTitle().contains(kSensorModel) &&
            dynamic_cast<PresentationSource *>(window))
            windows.append(window);
    }
    return windows;
}

void TfmTT::MarkerPicked(Qt::MouseButton button)
{
    // Only left and right clicks refresh the legends, but the markers are mirrored into the sensor
    // windows for any button.
    if (button == Qt::LeftButton || button == Qt::RightButton)
        UpdateReadout();
    for (TfmMeasureMDI *window : SensorWindows()) {
        auto *source = dynamic_cast<PresentationSource *>(window);
        copyMarker(source->SourceStaticMarker(), StaticMarker0);
        copyMarker(source->SourceLineMarker(), LineMarker0);
        if (XYLine *line = source->SourceLine(); line && line->Plot())
            line->Plot()->ReplotLater();
    }
}

void TfmTT::bb0Click()
{
    showMinimized();
    PresentationTable *process = nullptr;
    int rememberedMode = TableMode::Rewrite;
    for (TfmMeasureMDI *window : SensorWindows()) {
        // The processing table is looked up only once, while handling the first sensor window;
        // with no sensor windows the table and its mode are never touched.
        if (!process && Host) {
            process = Host->PresentationProcess();
            if (process) {
                // The transfer writes both sensors into the current row of a rewrite-append
                // table, starting from the first row.
                rememberedMode = process->TableMode();
                if (rememberedMode == TableMode::RewriteAppend)
                    rememberedMode = TableMode::Rewrite;
                else {
                    process->Table().First();
                    process->SetTableMode(TableMode::RewriteAppend);
                }
            }
        }
        auto *source = dynamic_cast<PresentationSource *>(window);
        window->SendPointToTable(window, source->SourceLineMarker(), source->SourceStaticMarker(),
                                 source->SourceLine(), true);
    }
    // Runs only when a table was found: the saved mode goes back first, then the completion orders
    // and differences the values just written for both sensors.
    if (process) {
        process->SetTableMode(rememberedMode);
        FillProcessTable(process);
    }
}

void TfmTT::FillProcessTable(PresentationTable *process)
{
    if (process)
        FillTwoTemperatureTable(process->Table());
}

QStringList TfmTT::ExportLines() const
{
    return TwoTemperatureExportLines(*Line0, *Line1);
}
