/*
 * Joins the plot's own axis objects (PlotAxis) to a QCustomPlot canvas, and runs the redraw cycle
 * and the mouse gestures. Each series registers through AddSeries and gets a SeriesPlottable bound
 * to the canvas axes of its sides. Data or axis changes refresh the automatic limits and call
 * ReplotLater, which queues a single ReplotNow per event-loop turn. ReplotNow copies every
 * PlotAxis setting and colour onto the canvas, replots, and feeds each axis its pixel span back.
 * Mouse handling is a small state machine in Internals: a press chooses Pending, Zoom or
 * DragMarker, a move may turn Pending into Pan, and a release ends the gesture.
 */
#include "platform/plot/XYPlot.h"

#include "platform/plot/PlotCanvas.h"
#include "platform/plot/SeriesPlottable.h"

#include <QApplication>
#include <QClipboard>
#include <QMetaObject>
#include <QMouseEvent>
#include <QRubberBand>

#include <cmath>

namespace
{

// A press that moves less than this many pixels is a click.
constexpr int DragThreshold = 3;
// How close (in pixels, beyond half the pen) a press must be to grab a marker.
constexpr int MarkerGrabDistance = 3;

// Maps a side to the QCustomPlot axis type. The final return covers values outside the four sides.
QCPAxis::AxisType AxisType(PlotAxis::Side side)
{
    switch (side) {
    case PlotAxis::Bottom:
        return QCPAxis::atBottom;
    case PlotAxis::Top:
        return QCPAxis::atTop;
    case PlotAxis::Left:
        return QCPAxis::atLeft;
    case PlotAxis::Right:
        return QCPAxis::atRight;
    }
    return QCPAxis::atBottom;
}

} // namespace

// State kept out of the header: the canvas, the QCustomPlot axis of each side indexed by
// PlotAxis::Side, the series-to-plottable map and the gesture in progress.
struct XYPlot::Internals {
    PlotCanvas *Canvas = nullptr;
    std::array<QCPAxis *, 4> Axes{};
    QHash<XYDataSeries *, SeriesPlottable *> Plottables;
    // Set by SyncCanvas for its whole run. While it is set, the axis Changed handler in the
    // constructor neither refreshes limits nor queues a redraw.
    bool Syncing = false;

    // Pending means a button is down but no gesture has been chosen. Zoom, DragMarker and Pan are
    // started only by the left button.
    enum class Gesture { None, Pending, Zoom, Pan, DragMarker };
    Gesture Mode = Gesture::None;
    Qt::MouseButton Button = Qt::NoButton;
    QPoint PressPos;
    QRubberBand *Band = nullptr;
    // A QPointer becomes null if the marker is deleted mid-drag, which the move and release code
    // checks.
    QPointer<LineMarker> Dragged;
    double DragStartPosition = 0;
    // Each axis' range and pixel ends as they were when panning began. PanBy always shifts from
    // these by the total mouse offset, not from the current range.
    std::array<AxisRange, 4> PanStart{};
    std::array<double, 4> PanPixelAtMin{};
    std::array<double, 4> PanPixelAtMax{};
};

XYPlot::XYPlot(QWidget *parent) : QWidget(parent), m_internals(std::make_unique<Internals>())
{
    // The loops rely on Bottom..Right being the four consecutive sides used as array indices.
    for (int side = PlotAxis::Bottom; side <= PlotAxis::Right; ++side) {
        m_axes[size_t(side)] = new PlotAxis(PlotAxis::Side(side), this);
        // Any change of a PlotAxis recomputes the automatic limits and queues one redraw.
        connect(m_axes[size_t(side)], &PlotAxis::Changed, this, [this] {
            if (!m_internals->Syncing) {
                RefreshAutoLimits();
                ReplotLater();
            }
        });
    }
    auto *canvas = new PlotCanvas(this);
    m_internals->Canvas = canvas;
    // Speed settings: antialiasing is dropped while the user drags, and polylines use the fast
    // drawing path.
    canvas->setNoAntialiasingOnDrag(true);
    canvas->setPlottingHint(QCP::phFastPolylines, true);
    for (int side = PlotAxis::Bottom; side <= PlotAxis::Right; ++side) {
        QCPAxis *axis = canvas->axisRect()->axis(AxisType(PlotAxis::Side(side)));
        m_internals->Axes[size_t(side)] = axis;
        // Ticks come from a ticker built on the matching PlotAxis, so the plot's own axis rules
        // place them.
        axis->setTicker(QSharedPointer<AxisTicker>::create(m_axes[size_t(side)]));
        axis->grid()->setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 0, Qt::DotLine));
        // The zero line is not drawn, so it looks like any other grid line.
        axis->grid()->setZeroLinePen(Qt::NoPen);
    }

    // Markers get one layer below the series (main) and one above it. drawEnd sits above overlay,
    // so DrawEnd painting comes after everything else.
    canvas->addLayer(QStringLiteral("markersBelow"), canvas->layer(QStringLiteral("main")),
                     QCustomPlot::limBelow);
    canvas->addLayer(QStringLiteral("markersAbove"), canvas->layer(QStringLiteral("main")),
                     QCustomPlot::limAbove);
    canvas->addLayer(QStringLiteral("drawEnd"), canvas->layer(QStringLiteral("overlay")),
                     QCustomPlot::limAbove);
    new MarkerLayerable(this, canvas, QStringLiteral("markersBelow"), false);
    new MarkerLayerable(this, canvas, QStringLiteral("markersAbove"), true);
    // The painter is saved and given the plot's font, so DrawEnd handlers draw in that font and
    // leave no state behind.
    new DrawEndLayerable(canvas, QStringLiteral("drawEnd"), [this](QPainter *painter) {
        painter->save();
        painter->setFont(font());
        Q_EMIT DrawEnd(painter);
        painter->restore();
    });
    // After each canvas layout, the axes learn where their ends lie in pixels.
    connect(canvas, &QCustomPlot::afterLayout, this, &XYPlot::UpdatePixelSpans);
    ApplyFont();
    SyncCanvas();
}

XYPlot::~XYPlot()
{
    // Series and markers unregister themselves; delete them while the plot is still whole.
    const QList<XYDataSeries *> series = m_series;
    qDeleteAll(series);
    const QList<LineMarker *> markers = m_markers;
    qDeleteAll(markers);
    // The canvas goes last, after every series has taken its plottable off it in RemoveSeries.
    delete m_internals->Canvas;
}

QList<XYLine *> XYPlot::Lines() const
{
    QList<XYLine *> lines;
    for (XYDataSeries *series : m_series) {
        // qobject_cast keeps only the series that are lines. Spectra does the same for
        // SpectrLines.
        if (auto *line = qobject_cast<XYLine *>(series))
            lines.append(line);
    }
    return lines;
}

QList<SpectrLines *> XYPlot::Spectra() const
{
    QList<SpectrLines *> spectra;
    for (XYDataSeries *series : m_series) {
        if (auto *bars = qobject_cast<SpectrLines *>(series))
            spectra.append(bars);
    }
    return spectra;
}

void XYPlot::SetFieldColor(const QColor &color)
{
    m_fieldColor = color;
    ReplotLater();
}

void XYPlot::SetMarginColor(const QColor &color)
{
    m_marginColor = color;
    ReplotLater();
}

QRect XYPlot::FieldRect() const
{
    return m_internals->Canvas->axisRect()->rect();
}

// Called from the XYDataSeries constructor, so the plottable is bound to the series' sides as they
// stand then, Bottom and Left by default.
void XYPlot::AddSeries(XYDataSeries *series)
{
    m_series.append(series);
    auto *plottable = new SeriesPlottable(series, m_internals->Axes[series->XAxisSide()],
                                          m_internals->Axes[series->YAxisSide()]);
    m_internals->Plottables.insert(series, plottable);
    ReplotLater();
}

void XYPlot::RemoveSeries(XYDataSeries *series)
{
    m_series.removeAll(series);
    // take leaves the map alone for a series that was never registered.
    if (SeriesPlottable *plottable = m_internals->Plottables.take(series))
        m_internals->Canvas->removePlottable(plottable);
    // The removed series may have set automatic limits, so they are recomputed without it.
    RefreshAutoLimits();
    ReplotLater();
}

void XYPlot::SeriesAxesChanged(XYDataSeries *series)
{
    if (SeriesPlottable *plottable = m_internals->Plottables.value(series)) {
        plottable->setKeyAxis(m_internals->Axes[series->XAxisSide()]);
        plottable->setValueAxis(m_internals->Axes[series->YAxisSide()]);
    }
    RefreshAutoLimits();
    ReplotLater();
}

// No redraw is asked for here. The series' own Invalidate follows and asks for one, respecting its
// lock.
void XYPlot::SeriesDataChanged(XYDataSeries *)
{
    RefreshAutoLimits();
}

void XYPlot::AddMarker(LineMarker *marker)
{
    m_markers.append(marker);
    ReplotLater();
}

void XYPlot::RemoveMarker(LineMarker *marker)
{
    m_markers.removeAll(marker);
    ReplotLater();
}

// Only axes with an automatic end are recomputed. Each one gets the extent built from the active
// series drawn against it: their x extents for a horizontal side, their y extents for a vertical
// one. An axis with no active series gets an empty DataExtent, and ApplyAutoLimits decides what
// that means.
void XYPlot::RefreshAutoLimits()
{
    for (PlotAxis *axis : m_axes) {
        if (!axis->AutoMin() && !axis->AutoMax())
            continue;
        DataExtent extent;
        for (XYDataSeries *series : m_series) {
            if (!series->Active())
                continue;
            // A series has one horizontal and one vertical side, so at most one of these two tests
            // can match a given axis.
            if (series->XAxisSide() == axis->GetSide())
                extent.Include(series->XExtent());
            else if (series->YAxisSide() == axis->GetSide())
                extent.Include(series->YExtent());
        }
        axis->ApplyAutoLimits(extent);
    }
}

void XYPlot::ReplotLater()
{
    // While a redraw is queued, further calls return here, so any number of calls gives one
    // redraw.
    if (m_replotPending)
        return;
    m_replotPending = true;
    // The queued call runs in a later event-loop turn. It tests the flag again because ReplotNow
    // or ReplotIfPending may have drawn and cleared it meanwhile.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_replotPending)
                ReplotNow();
        },
        Qt::QueuedConnection);
}

void XYPlot::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FitCanvas();
}

void XYPlot::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A font change reaches the axis labels only through ApplyFont.
    if (event->type() == QEvent::FontChange) {
        ApplyFont();
        ReplotLater();
    }
}

void XYPlot::ApplyFont()
{
    // Captions and tick labels are written in the plot's font.
    for (QCPAxis *axis : m_internals->Axes) {
        axis->setLabelFont(font());
        axis->setTickLabelFont(font());
    }
}

void XYPlot::FitCanvas()
{
    // The canvas covers the plot; a hidden canvas gets no resize event, so its drawing area
    // is set here too (but never to nothing, see PlotCanvas::resizeEvent).
    PlotCanvas *canvas = m_internals->Canvas;
    // The canvas is resized only when it differs, so unchanged layouts cause no extra resize work.
    if (canvas->geometry() != rect())
        canvas->setGeometry(rect());
    // The viewport is never set to an empty rectangle, even while the widget has no size.
    if (canvas->viewport() != rect() && !rect().isEmpty())
        canvas->setViewport(rect());
}

// Copies the plot's state onto the canvas: colours first, then each side's visibility, drawn
// range, caption, tick labels and grid.
void XYPlot::SyncCanvas()
{
    m_internals->Syncing = true;
    PlotCanvas *canvas = m_internals->Canvas;
    FitCanvas();
    canvas->setBackground(m_marginColor);
    canvas->axisRect()->setBackground(m_fieldColor);
    for (int side = PlotAxis::Bottom; side <= PlotAxis::Right; ++side) {
        const PlotAxis *axis = m_axes[size_t(side)];
        QCPAxis *target = m_internals->Axes[size_t(side)];
        // An axis is shown if it is set visible or any series uses it. Example: a hidden Right
        // axis still shows while a series is drawn against it.
        bool used = axis->Visible();
        for (XYDataSeries *series : m_series) {
            if (series->XAxisSide() == side || series->YAxisSide() == side)
                used = true;
        }
        target->setVisible(used);
        const AxisRange drawn = axis->Drawn();
        target->setRange(drawn.Min, drawn.Max);
        target->setLabel(axis->Caption());
        target->setTickLabels(!axis->NoTicksLabel());
        // Grid lines come only from Bottom and Left, so Top and Right never add a second grid.
        target->grid()->setVisible(used && axis->GridVisible() &&
                                   (side == PlotAxis::Bottom || side == PlotAxis::Left));
    }
    m_internals->Syncing = false;
}

void XYPlot::UpdatePixelSpans()
{
    for (int side = PlotAxis::Bottom; side <= PlotAxis::Right; ++side) {
        QCPAxis *axis = m_internals->Axes[size_t(side)];
        const QCPRange range = axis->range();
        // Pixel positions of both ends of the current range. Panning reads them when it starts.
        m_axes[size_t(side)]->SetPixelSpan(axis->coordToPixel(range.lower), axis->coordToPixel(range.upper));
    }
}

void XYPlot::ReplotNow()
{
    // The flag is cleared first, so a queued call that is still waiting finds nothing to do.
    m_replotPending = false;
    SyncCanvas();
    // rpQueuedRefresh queues the widget repaint instead of painting at once.
    m_internals->Canvas->replot(QCustomPlot::rpQueuedRefresh);
    UpdatePixelSpans();
    ++m_replotCount;
}

QPixmap XYPlot::Grab()
{
    return QPixmap::fromImage(ToImage());
}

void XYPlot::ReplotIfPending()
{
    if (m_replotPending)
        ReplotNow();
}

QImage XYPlot::ToImage(const QSize &size)
{
    // An invalid (null) size means the widget's size. An empty one, e.g. 0x100, returns a null
    // image.
    const QSize target = size.isValid() ? size : this->size();
    if (target.isEmpty())
        return {};
    ReplotIfPending();
    FitCanvas();
    QImage image = m_internals->Canvas->toPixmap(target.width(), target.height()).toImage();
    // Rendering at another size lays the canvas out for that size; lay it out again.
    if (target != this->size())
        ReplotNow();
    return image;
}

void XYPlot::CopyToClipboard()
{
    QApplication::clipboard()->setPixmap(Grab());
}

LineMarker *XYPlot::DraggableMarkerAt(const QPoint &pos) const
{
    // Presses outside the field never grab a marker.
    if (!FieldRect().contains(pos))
        return nullptr;
    // The topmost (last drawn) marker wins.
    for (auto it = m_markers.crbegin(); it != m_markers.crend(); ++it) {
        LineMarker *marker = *it;
        if (!marker->Visible() || !marker->Draggable())
            continue;
        QCPAxis *axis = m_internals->Axes[marker->AxisSide()];
        const double pixel = axis->coordToPixel(marker->Position());
        const double at = marker->GetOrientation() == LineMarker::Vertical ? pos.x() : pos.y();
        // Example: a marker with pen width 2 at pixel 100 is grabbed by presses from 96 to 104 (3
        // + 1 pixels either side).
        if (std::fabs(at - pixel) <= MarkerGrabDistance + marker->PenWidth() / 2.0)
            return marker;
    }
    return nullptr;
}

void XYPlot::CanvasPress(QMouseEvent *event)
{
    Internals &in = *m_internals;
    const QPoint pos = event->position().toPoint();
    Q_EMIT MouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
    // A second button pressed during a gesture is still reported by MouseDown, but changes
    // nothing.
    if (in.Mode != Internals::Gesture::None)
        return;
    in.Button = event->button();
    in.PressPos = pos;
    // Every button starts as Pending, so a release without a drag gives MouseUp for any button.
    in.Mode = Internals::Gesture::Pending;
    if (event->button() != Qt::LeftButton)
        return;
    // Zooming needs zoom directions enabled, every zoom modifier held (extra ones allowed) and a
    // press inside the field. With no zoom modifiers set, the rubber band never starts.
    if (m_zoomDirections && (event->modifiers() & m_zoomModifiers) == m_zoomModifiers &&
        m_zoomModifiers != Qt::NoModifier && FieldRect().contains(pos)) {
        in.Mode = Internals::Gesture::Zoom;
        if (!in.Band)
            in.Band = new QRubberBand(QRubberBand::Rectangle, in.Canvas);
        in.Band->setGeometry(QRect(pos, QSize()));
        in.Band->show();
        return;
    }
    // Otherwise the press grabs a marker or stays Pending, from which a move may start panning.
    if (LineMarker *marker = DraggableMarkerAt(pos)) {
        in.Mode = Internals::Gesture::DragMarker;
        in.Dragged = marker;
        in.DragStartPosition = marker->Position();
    }
}

void XYPlot::CanvasMove(QMouseEvent *event)
{
    Internals &in = *m_internals;
    const QPoint pos = event->position().toPoint();
    Q_EMIT MouseMove(event->modifiers(), pos.x(), pos.y());
    switch (in.Mode) {
    case Internals::Gesture::None:
        return;
    case Internals::Gesture::Zoom:
        // Normalizing lets the band follow a drag in any direction.
        in.Band->setGeometry(QRect(in.PressPos, pos).normalized());
        return;
    case Internals::Gesture::DragMarker:
        if (in.Dragged) {
            QCPAxis *axis = m_internals->Axes[in.Dragged->AxisSide()];
            const int at = in.Dragged->GetOrientation() == LineMarker::Vertical ? pos.x() : pos.y();
            // The marker follows the cursor on each move. Its Moved signal is sent only on
            // release.
            in.Dragged->SetPosition(axis->pixelToCoord(at));
        }
        return;
    case Internals::Gesture::Pending:
        // Panning starts only with the left button, pan enabled, a press inside the field and a
        // move of at least DragThreshold. Example: an offset of (2, 0) stays Pending, while (2, 1)
        // starts panning.
        if (in.Button != Qt::LeftButton || !m_panDirections ||
            (pos - in.PressPos).manhattanLength() < DragThreshold || !FieldRect().contains(in.PressPos))
            return;
        in.Mode = Internals::Gesture::Pan;
        in.Canvas->setCursor(Qt::ClosedHandCursor);
        // ZoomAboutToHappen is sent only for axes that will move, but the start state is recorded
        // for all four.
        for (int side = PlotAxis::Bottom; side <= PlotAxis::Right; ++side) {
            PlotAxis *axis = m_axes[size_t(side)];
            if (m_panDirections & (axis->IsHorizontal() ? Qt::Horizontal : Qt::Vertical))
                Q_EMIT ZoomAboutToHappen(axis);
            in.PanStart[size_t(side)] = axis->Drawn();
            in.PanPixelAtMin[size_t(side)] = axis->PixelAtMin();
            in.PanPixelAtMax[size_t(side)] = axis->PixelAtMax();
        }
        // Falling through applies the first movement at once.
        [[fallthrough]];
    case Internals::Gesture::Pan:
        PanBy(pos - in.PressPos);
        return;
    }
}

void XYPlot::PanBy(const QPoint &delta)
{
    Internals &in = *m_internals;
    for (int side = PlotAxis::Bottom; side <= PlotAxis::Right; ++side) {
        PlotAxis *axis = m_axes[size_t(side)];
        if (!(m_panDirections & (axis->IsHorizontal() ? Qt::Horizontal : Qt::Vertical)))
            continue;
        const AxisRange start = in.PanStart[size_t(side)];
        const double atMin = in.PanPixelAtMin[size_t(side)], atMax = in.PanPixelAtMax[size_t(side)];
        const double pixels = axis->IsHorizontal() ? delta.x() : delta.y();
        // Example: with start 0..100 and values 0 at atMin and 2 at atMin + pixels, shift is -2
        // and the range becomes -2..98, so the content follows the cursor.
        const double shift =
            ::PixelToValue(atMin, start, atMin, atMax) - ::PixelToValue(atMin + pixels, start, atMin, atMax);
        axis->SetMinMax(start.Min + shift, start.Max + shift);
    }
}

void XYPlot::ZoomTo(const QRect &band)
{
    const QRect field = FieldRect();
    // The band is clipped to the field before conversion.
    const QRect area = band.intersected(field);
    for (int side = PlotAxis::Bottom; side <= PlotAxis::Right; ++side) {
        PlotAxis *axis = m_axes[size_t(side)];
        const bool horizontal = axis->IsHorizontal();
        if (!(m_zoomDirections & (horizontal ? Qt::Horizontal : Qt::Vertical)))
            continue;
        // A direction narrower than DragThreshold is skipped. Example: a 200x2 band zooms only the
        // horizontal axes.
        if ((horizontal ? area.width() : area.height()) < DragThreshold)
            continue;
        QCPAxis *target = m_internals->Axes[size_t(side)];
        double a = horizontal ? target->pixelToCoord(area.left()) : target->pixelToCoord(area.bottom());
        double b = horizontal ? target->pixelToCoord(area.right()) : target->pixelToCoord(area.top());
        // Sorting the ends makes the new range run from low to high even on a reversed axis.
        if (a > b)
            std::swap(a, b);
        Q_EMIT ZoomAboutToHappen(axis);
        axis->SetMinMax(a, b);
    }
}

void XYPlot::CanvasRelease(QMouseEvent *event)
{
    Internals &in = *m_internals;
    const QPoint pos = event->position().toPoint();
    // Releases of other buttons are ignored while a gesture runs.
    if (event->button() != in.Button)
        return;
    const Internals::Gesture mode = in.Mode;
    // The gesture is reset before handling, so handlers of the signals below see no gesture in
    // progress.
    in.Mode = Internals::Gesture::None;
    in.Button = Qt::NoButton;
    switch (mode) {
    case Internals::Gesture::Zoom:
        in.Band->hide();
        ZoomTo(QRect(in.PressPos, pos).normalized());
        return;
    case Internals::Gesture::DragMarker:
        // Moved is sent only if the drag ended at a new position.
        if (in.Dragged && in.Dragged->Position() != in.DragStartPosition)
            in.Dragged->EmitMoved();
        in.Dragged = nullptr;
        return;
    case Internals::Gesture::Pan:
        in.Canvas->unsetCursor();
        return;
    case Internals::Gesture::Pending:
    case Internals::Gesture::None:
        // Only a press without a drag reaches MouseUp.
        Q_EMIT MouseUp(event->button(), event->modifiers(), pos.x(), pos.y());
        return;
    }
}

void XYPlot::CanvasDoubleClick(QMouseEvent *event)
{
    // The second press of a double click starts no gesture of its own.
    m_internals->Mode = Internals::Gesture::Pending;
    // Recording the button and position lets the following release end this Pending state and
    // report MouseUp. A drag from here may still start panning.
    m_internals->Button = event->button();
    m_internals->PressPos = event->position().toPoint();
    Q_EMIT DoubleClicked();
}
