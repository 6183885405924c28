/*
 * Builds the shared presentation window: a tool bar, an inner client layout holding the plot, a
 * status bar and the two export actions. Plot signals drive three things: the zoom history (pushed
 * before each zoom, popped on a double click), the legend painter and marker picking. Marker
 * picking asks the virtual PickLine for its curve and calls MarkerPicked afterwards. Subclasses
 * place the actions, call CreatePickMarkers before picking can move anything, and bracket a run
 * with BeginMeasureView and EndMeasureView. Export handlers run through Guarded, so a thrown
 * std::exception becomes an error box.
 */
#include "measure/PreProcessFM.h"

#include "measure/DataExport.h"
#include "measure/MeasureIcons.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/ExportDialog.h"
#include "platform/widgets/MessageBox.h"

#include <QAction>
#include <QFileDialog>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>

// Qt::Window makes this a separate top-level window while the owner remains its Qt parent.
TfmPreProcess::TfmPreProcess(QWidget *owner, PresentationHost *host) : QWidget(owner, Qt::Window), Host(host)
{
    setObjectName(QStringLiteral("fmPreProcess"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Зависимость"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    resize(426, 293);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(16, 16));
    layout->addWidget(ToolBar1);
    // The plot sits in its own inner layout so that subclasses can rearrange the area under the
    // tool bar through ClientLayout, leaving the tool bar and status bar alone.
    m_clientLayout = new QVBoxLayout;
    m_clientLayout->setContentsMargins(0, 0, 0, 0);
    m_clientLayout->setSpacing(0);
    layout->addLayout(m_clientLayout, 1);
    Plot0 = new XYPlot(this);
    Plot0->setObjectName(QStringLiteral("Plot0"));
    m_clientLayout->addWidget(Plot0, 1);
    stb = new QStatusBar(this);
    stb->setObjectName(QStringLiteral("stb"));
    stb->setSizeGripEnabled(false);
    layout->addWidget(stb);

    // The actions are created here but not added to the tool bar; subclasses decide where they go.
    tbExportTable = new QAction(MeasureIcon(QStringLiteral("export")), QString(), this);
    tbExportTable->setObjectName(QStringLiteral("tbExportTable"));
    tbExportTable->setToolTip(QStringLiteral("Экспортировать график в текстовый файл"));
    tbExportPicture = new QAction(MeasureIcon(QStringLiteral("picture")), QString(), this);
    tbExportPicture->setObjectName(QStringLiteral("tbExportPicture"));
    tbExportPicture->setToolTip(QStringLiteral("Экспортировать изображение в графический файл"));
    connect(tbExportTable, &QAction::triggered, this, [this] { Guarded([this] { tbExportTableClick(); }); });
    connect(tbExportPicture, &QAction::triggered, this,
            [this] { Guarded([this] { tbExportPictureClick(); }); });

    // Connecting to ZoomAboutToHappen saves the axis range before the plot changes it, and that
    // saved range is what a double click restores.
    connect(Plot0, &XYPlot::ZoomAboutToHappen, this, &TfmPreProcess::Plot0AxisZoom);
    connect(Plot0, &XYPlot::DoubleClicked, this, &TfmPreProcess::Plot0DblClick);
    connect(Plot0, &XYPlot::DrawEnd, this, &TfmPreProcess::Plot0FieldDraw);
    connect(
        Plot0, &XYPlot::MouseUp, this,
        [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) { Plot0MouseUp(button, x, y); });
}

TfmPreProcess::~TfmPreProcess() = default;

void TfmPreProcess::showEvent(QShowEvent *event)
{
    // The window is centred only on its first show, so a window the user has moved keeps its place
    // when shown again.
    if (!m_placed && parentWidget()) {
        QRect frame = frameGeometry();
        frame.moveCenter(parentWidget()->frameGeometry().center());
        move(frame.topLeft());
    }
    m_placed = true;
    QWidget::showEvent(event);
}

void TfmPreProcess::StartMeasure()
{
    // A new run drops every saved zoom step.
    ZoomHistory.Clear();
}

void TfmPreProcess::StopMeasure() {}

void TfmPreProcess::PushAxisRange(PlotAxis *axis)
{
    if (axis)
        ZoomHistory.Push(axis, axis->Range());
}

void TfmPreProcess::PopAxisRange(PlotAxis *axis)
{
    if (!axis)
        return;
    // An axis with no saved range keeps its current one.
    if (const std::optional<AxisRange> range = ZoomHistory.Pop(axis))
        axis->SetMinMax(range->Min, range->Max);
}

QString TfmPreProcess::StatusText() const
{
    return stb->currentMessage();
}

void TfmPreProcess::SetStatusText(const QString &text)
{
    stb->showMessage(text);
}

void TfmPreProcess::Plot0AxisZoom(PlotAxis *axis)
{
    PushAxisRange(axis);
}

void TfmPreProcess::Plot0DblClick()
{
    // Each axis pops its own history, so an axis that was never zoomed is left as it is.
    PopAxisRange(Plot0->LeftAxis());
    PopAxisRange(Plot0->BottomAxis());
    PopAxisRange(Plot0->RightAxis());
    PopAxisRange(Plot0->TopAxis());
}

void TfmPreProcess::Plot0FieldDraw(QPainter *painter)
{
    if (painter)
        DrawPresentationLegend(Plot0, *painter, Corner);
}

QString TfmPreProcess::AskFile(QFileDialog *&dialog, const char *name, const QString &filter,
                               const QString &suffix)
{
    // The dialog is created once per export kind and kept, so later exports reuse the same dialog
    // object.
    if (!dialog) {
        dialog = NewExportDialog(this, name, filter, suffix);
    }
    // A cancelled dialog yields an empty name, which the callers treat as nothing to save.
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return dialog->selectedFiles().value(0);
}

void TfmPreProcess::tbExportPictureClick()
{
    const QString fileName =
        AskFile(sdPicture, "sdPicture", QStringLiteral("Графические файлы (*.bmp)"), QStringLiteral("bmp"));
    if (!fileName.isEmpty())
        SaveWidgetPicture(this, fileName);
}

void TfmPreProcess::tbExportTableClick()
{
    const QString fileName =
        AskFile(sdData, "sdData", QStringLiteral("Текстовые файлы (*.txt)"), QStringLiteral("txt"));
    if (!fileName.isEmpty())
        SaveLinesToFile(ExportLines(), fileName);
}

QStringList TfmPreProcess::ExportLines() const
{
    // The base exports no lines; subclasses override this.
    return {};
}

void TfmPreProcess::MarkerPicked(Qt::MouseButton) {}

XYLine *TfmPreProcess::PickLine() const
{
    return nullptr;
}

void TfmPreProcess::Plot0MouseUp(Qt::MouseButton button, int x, int)
{
    PickMarker(button, x);
}

void TfmPreProcess::PickMarker(Qt::MouseButton button, int x)
{
    XYLine *line = PickLine();
    // Picking needs a curve and both markers, so nothing happens before CreatePickMarkers has run.
    if (!line || !LineMarker0 || !StaticMarker0)
        return;
    // Without a point there is nothing to read: no marker moves and the read-out stays.
    const int index = line->NearestByX(Plot0->BottomAxis()->PixelToValue(x));
    if (index < 0)
        return;
    // The middle button moves neither marker but still reaches MarkerPicked.
    if (button == Qt::LeftButton) {
        LineMarker0->SetPosition(line->X(index));
        // The tag keeps the point index, not just its x, so the read-out can find the point's
        // value.
        LineMarker0->SetTag(index);
        LineMarker0->SetVisible(true);
    } else if (button == Qt::RightButton) {
        StaticMarker0->SetPosition(line->X(index));
        StaticMarker0->SetTag(index);
        StaticMarker0->SetVisible(true);
        // The moving marker is shown as well, since the read-out measures from the static marker
        // to it.
        LineMarker0->SetVisible(true);
    }
    MarkerPicked(button);
}

void TfmPreProcess::BeginMeasureView()
{
    SetExportsEnabled(false);
    // Popping until each history is empty returns the left and bottom axes to their range before
    // the first saved zoom. The right and top axes keep their current range.
    for (PlotAxis *axis : {Plot0->LeftAxis(), Plot0->BottomAxis()}) {
        while (ZoomHistory.Count(axis) > 0)
            PopAxisRange(axis);
    }
    // Zoom and pan stay off for the whole run, so nothing enters the emptied history until
    // EndMeasureView.
    Plot0->SetZoomEnabled(false);
    Plot0->SetPanEnabled(false);
}

void TfmPreProcess::EndMeasureView()
{
    Plot0->SetZoomEnabled(true);
    Plot0->SetPanEnabled(true);
    SetExportsEnabled(true);
}

void TfmPreProcess::SetExportsEnabled(bool on)
{
    tbExportTable->setEnabled(on);
    tbExportPicture->setEnabled(on);
}

void TfmPreProcess::CreatePickMarkers()
{
    LineMarker0 = new LineMarker(Plot0);
    LineMarker0->setObjectName(QStringLiteral("LineMarker0"));
    LineMarker0->SetPenColor(PlotColors::Yellow);
    StaticMarker0 = new LineMarker(Plot0);
    StaticMarker0->setObjectName(QStringLiteral("StaticMarker0"));
    StaticMarker0->SetPenColor(PlotColors::Lime);
    for (LineMarker *marker : {LineMarker0, StaticMarker0}) {
        marker->SetPenWidth(2);
        // The markers are drawn after the series so the curves cannot cover them, and they stay
        // hidden until a pick places them.
        marker->SetDrawnAfterSeries(true);
        marker->SetVisible(false);
    }
}

void TfmPreProcess::Guarded(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const std::exception &error) {
        ShowError(this, QString::fromUtf8(error.what()));
    }
}
