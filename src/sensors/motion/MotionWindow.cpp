/*
 * Builds the window all motion sensors share. The constructor sets up one plot with two vertical
 * markers, the readout label, the store-point button and the coordinate-choice button with its
 * relative-readings menu, and connects their signals. Derived windows call AddLine for each table
 * row and AddRelativeItem where they want one, then BeginMeasure before streaming and EndMeasure
 * after it. Marker positions are times on the bottom axis, and a marker's Tag holds the index of
 * its point on Line0. Every readout, synchronisation and stored point goes through those indexes.
 */
#include "sensors/motion/MotionWindow.h"

#include "measure/MarkedPlot.h"
#include "platform/AppMessage.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "sensors/common/DrawLegend.h"
#include "sensors/motion/ChooseCoordsFM.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// One hook for every window. While it is set, it replaces dialog.exec(), and the dialog's result
// is whatever the hook leaves.
std::function<void(QDialog &)> g_chooseCoordsHook;
} // namespace

void TfmMotionWindow::SetChooseCoordsHook(std::function<void(QDialog &)> hook)
{
    g_chooseCoordsHook = std::move(hook);
}

TfmMotionWindow::TfmMotionWindow(QWidget *parent) : TfmDatMeasureMDI(parent)
{
    Plot0 = new XYPlot(this);
    Plot0->setObjectName(QStringLiteral("Plot0"));
    Plot0->SetZoomModifiers(Qt::AltModifier);
    for (PlotAxis *axis : {Plot0->LeftAxis(), Plot0->BottomAxis(), Plot0->RightAxis()})
        axis->SetLabelFormat(QStringLiteral("###0.##"));
    Plot0->BottomAxis()->SetCaption(QStringLiteral("t, с"));
    Plot0->BottomAxis()->SetTicks(11);
    // The initial span holds until SetXRange or BeginMeasure applies MinX..MaxX.
    Plot0->BottomAxis()->SetMinMax(0, 20);
    ClientLayout()->addWidget(Plot0, 1);
    LineMarker0 = NewPlotMarker(Plot0, "LineMarker0", LineMarker::Vertical, PlotColors::Yellow);
    StaticMarker0 = NewPlotMarker(Plot0, "StaticMarker0", LineMarker::Vertical, PlotColors::Lime);

    // Hidden until the first readout. The event filter turns a double click on it into a copy to
    // the clipboard.
    lbData = new QLabel(cbMDI);
    lbData->setObjectName(QStringLiteral("lbData"));
    lbData->hide();
    lbData->installEventFilter(this);
    // A child of the plot, so FormResize places it in plot coordinates. Staying hidden also makes
    // VerticalClick ignore clicks until EndMeasure shows it.
    bb0 = new QPushButton(QStringLiteral(">>"), Plot0);
    bb0->setObjectName(QStringLiteral("bb0"));
    bb0->setFixedSize(32, 24);
    bb0->hide();
    // Resize events of the plot are caught here so bb0 follows the plot's right edge.
    Plot0->installEventFilter(this);

    acChooseCoords = new QAction(QStringLiteral("В&ыбор координат..."), this);
    acChooseCoords->setObjectName(QStringLiteral("acChooseCoords"));
    acChooseCoords->setToolTip(QStringLiteral("Выбрать отображаемые координаты"));
    pmZero = new QMenu(this);
    pmZero->setObjectName(QStringLiteral("pmZero"));
    // The disabled title must stay the menu's first action, because SetActionsEnabled disables
    // that first action again.
    QAction *title = pmZero->addAction(QStringLiteral("Относительные показания по:"));
    title->setEnabled(false);
    pmZero->addSeparator();
    tbToolsChooseCoords = new QToolButton(cbMDI);
    tbToolsChooseCoords->setObjectName(QStringLiteral("tbToolsChooseCoords"));
    tbToolsChooseCoords->setDefaultAction(acChooseCoords);
    tbToolsChooseCoords->setMenu(pmZero);
    // Clicking the button runs acChooseCoords, while its arrow opens the relative-readings menu.
    tbToolsChooseCoords->setPopupMode(QToolButton::MenuButtonPopup);
    AddToControlBar(tbToolsChooseCoords);
    AddToControlBar(lbData);

    connect(acChooseCoords, &QAction::triggered, this,
            [this] { Guarded([this] { acChooseCoordsExecute(); }); });
    connect(bb0, &QPushButton::clicked, this, [this] { Guarded([this] { bb0Click(); }); });
    connect(Plot0, &XYPlot::MouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                Guarded([&] { Plot0MouseUp(button, x, y); });
            });
    connect(Plot0, &XYPlot::DoubleClicked, this, [this] { Plot0DblClick(); });
    connect(Plot0, &XYPlot::ZoomAboutToHappen, this, [this](PlotAxis *axis) { Plot0AxisZoom(axis); });
    // The legend is drawn only when a painter is given and SetLegendBound has left drawing on.
    connect(Plot0, &XYPlot::DrawEnd, this, [this](QPainter *painter) {
        if (painter && m_legendBound)
            DrawLegend(*painter);
    });
}

// Keeps Lines, Rows and RelativeItems parallel. Every line gets a null relative slot, so Relative
// stays false until AddRelativeItem fills it. The row is kept by pointer, not copied.
XYLine *TfmMotionWindow::AddLine(const MotionLineRow &row, PlotAxis::Side side)
{
    auto *line = new XYLine(Plot0);
    line->setObjectName(QString::fromLatin1(row.Name));
    line->SetYAxis(side);
    line->SetPenColor(row.Color);
    line->SetPenWidth(2);
    line->SetPenStyle(row.Style);
    line->SetCaption(QString::fromUtf8(row.Legend));
    Lines.push_back(line);
    Rows.push_back(&row);
    RelativeItems.push_back(nullptr);
    return line;
}

void TfmMotionWindow::AddRelativeItem(int line)
{
    // The line index is not checked, so AddLine must already have created that line.
    QAction *item = pmZero->addAction(QString::fromUtf8(Rows[size_t(line)]->MenuItem));
    item->setCheckable(true);
    RelativeItems[size_t(line)] = item;
}

bool TfmMotionWindow::Shown(int line) const
{
    // Active is the state the coordinate-choice dialog sets.
    return Lines[size_t(line)]->Active();
}

bool TfmMotionWindow::Relative(int line) const
{
    const QAction *item = RelativeItems[size_t(line)];
    // A line without an item is never relative.
    return item && item->isChecked();
}

QString TfmMotionWindow::BottomCaption() const
{
    return Plot0->BottomAxis()->Caption();
}

QString TfmMotionWindow::Format(const QString &pattern, double value) const
{
    return FormatFloat(pattern, value, DecimalSeparator());
}

void TfmMotionWindow::SetActionsEnabled(bool on)
{
    // Covers every QAction child, including acChooseCoords and all items of pmZero.
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(on);
    // The menu's title stays a title.
    if (!pmZero->actions().isEmpty())
        pmZero->actions().first()->setEnabled(false);
}

void TfmMotionWindow::BeginMeasure()
{
    // Clears the lines and resets both markers to hidden with Tag 0. Hiding bb0 blocks
    // VerticalClick, and zoom and pan are off while points stream in.
    SetActionsEnabled(false);
    for (XYLine *line : Lines)
        line->Clear();
    for (LineMarker *marker : {LineMarker0, StaticMarker0}) {
        marker->SetVisible(false);
        marker->SetTag(0);
    }
    Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
    bb0->hide();
    Plot0->SetZoomEnabled(false);
    Plot0->SetPanEnabled(false);
    m_measuring = true;
}

void TfmMotionWindow::EndMeasure()
{
    // The reference returns to time 0 but stays hidden. FormResize places bb0 before it is shown.
    m_measuring = false;
    SetActionsEnabled(true);
    Plot0->SetZoomEnabled(true);
    Plot0->SetPanEnabled(true);
    StaticMarker0->SetPosition(0);
    StaticMarker0->SetTag(0);
    FormResize();
    bb0->show();
}

void TfmMotionWindow::SetXRange(double min, double max)
{
    // The base stores MinX and MaxX first; the bottom axis then takes the stored values.
    TfmDatMeasureMDI::SetXRange(min, max);
    Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
}

void TfmMotionWindow::OnGetCaption(const QString &, const QString &reply, bool &handled)
{
    // Only the text is stored; no axis caption changes here.
    ValueCaption = reply.trimmed();
    handled = true;
}

void TfmMotionWindow::OnGetUnits(const QString &, const QString &reply, bool &handled)
{
    Units = reply.trimmed();
    handled = true;
}

int TfmMotionWindow::NearestIndex(double time) const
{
    // Every line shares the indexes of Line0.
    return Lines[0]->NearestByX(time);
}

QString TfmMotionWindow::ReadoutLines(int index) const
{
    QString text;
    // Hidden lines and lines too short for the index are skipped. A magnitude line with 8 points,
    // when Line0 has 10, shows nothing at index 9.
    for (size_t i = 0; i < CoreLines(); ++i)
        if (Lines[i]->Active() && index >= 0 && index < Lines[i]->Count())
            text += QString::fromUtf8(Rows[i]->ReadoutLabel) + Format(FormatY, Lines[i]->Y(index)) +
                    QStringLiteral("\r\n");
    return text;
}

void TfmMotionWindow::ShowLabel(const QString &text)
{
    lbData->setText(text);
    lbData->show();
}

void TfmMotionWindow::Plot0MouseUp(Qt::MouseButton button, int x, int)
{
    // The pixel becomes a time on the bottom axis; y is ignored.
    VerticalClick(button, Plot0->BottomAxis()->PixelToValue(x));
}

void TfmMotionWindow::VerticalClick(Qt::MouseButton button, double time)
{
    // Only after a measurement, and only with points to stand on.
    if (bb0->isHidden() || Lines[0]->Count() == 0)
        return;
    XYLine *first = Lines[0];
    const QString caption = BottomCaption();
    // A right click left of the axis minimum, with a valid line-marker point, resets the reference
    // to time 0 and hides it. Both t and dt then show the line marker's time: a Tag of 4 at 0.08 s
    // gives t = 0.08 and dt = 0.08.
    if (button == Qt::RightButton && time < Plot0->BottomAxis()->Min() && LineMarker0->Tag() >= 0 &&
        LineMarker0->Tag() < first->Count()) {
        StaticMarker0->SetVisible(false);
        StaticMarker0->SetPosition(0);
        StaticMarker0->SetTag(0);
        const int index = LineMarker0->Tag();
        const double t = first->X(index);
        ShowLabel(ReadoutLines(index) + caption + QStringLiteral(" = ") + Format(FormatX, t) +
                  QStringLiteral("\r\nd") + caption + QStringLiteral(" = ") + Format(FormatX, t));
        BroadcastMarker(StaticMarker0);
        return;
    }
    const int index = NearestIndex(time);
    if (button == Qt::LeftButton) {
        const double t = first->X(index);
        LineMarker0->SetPosition(t);
        LineMarker0->SetTag(index);
        LineMarker0->SetVisible(true);
        // dt is measured from the reference: a line marker at 1.5 s and a reference at 0.5 s give
        // dt = 1.0.
        const QString readout = ReadoutLines(index);
        BroadcastMarker(LineMarker0);
        ShowLabel(readout + caption + QStringLiteral(" = ") + Format(FormatX, t) + QStringLiteral("\r\nd") +
                  caption + QStringLiteral(" = ") + Format(FormatX, t - StaticMarker0->Position()));
        QString status = readout;
        // Tabs replace the line breaks so the readout fits the one-line status bar.
        SetStatusText(status.replace(QStringLiteral("\r\n"), QStringLiteral("\t")));
    } else if (button == Qt::RightButton) {
        RightClickOnPoint(index);
    }
}

void TfmMotionWindow::RightClickOnPoint(int index)
{
    // Snaps the reference to the point's time and shows both markers and the label. The label text
    // is left as it was.
    StaticMarker0->SetPosition(Lines[0]->X(index));
    StaticMarker0->SetTag(index);
    StaticMarker0->SetVisible(true);
    BroadcastMarker(StaticMarker0);
    LineMarker0->SetVisible(true);
    lbData->show();
}

void TfmMotionWindow::SyncStaticMarker(LineMarker *marker)
{
    // Without points of its own the window has nowhere to put the marker.
    if (!marker || Lines[0]->Count() == 0)
        return;
    // Another window's marker time snaps to this window's nearest point, so the two positions can
    // differ slightly. The label shows only the gap between the two markers, after a leading
    // space.
    const int index = NearestIndex(marker->Position());
    StaticMarker0->SetPosition(Lines[0]->X(index));
    StaticMarker0->SetTag(index);
    StaticMarker0->SetVisible(true);
    LineMarker0->SetVisible(true);
    ShowLabel(QStringLiteral(" ") + BottomCaption() + QStringLiteral(" = ") +
              Format(FormatX, LineMarker0->Position() - StaticMarker0->Position()));
}

void TfmMotionWindow::SyncLineMarker(LineMarker *marker)
{
    if (!marker || Lines[0]->Count() == 0)
        return;
    XYLine *first = Lines[0];
    const int index = NearestIndex(marker->Position());
    const double t = first->X(index);
    LineMarker0->SetPosition(t);
    LineMarker0->SetTag(index);
    LineMarker0->SetVisible(true);
    // Only Line0's value is shown here, under its y-axis caption, or an empty caption when it has
    // no axis.
    const QString valueCaption = YAxisOf(first) ? YAxisOf(first)->Caption() : QString();
    const QString value = valueCaption + QStringLiteral(" = ") + Format(FormatY, first->Y(index));
    const QString caption = BottomCaption();
    ShowLabel(value + QStringLiteral("\r\n") + caption + QStringLiteral(" = ") + Format(FormatX, t) +
              QStringLiteral("\r\nd") + caption + QStringLiteral(" = ") +
              Format(FormatX, t - StaticMarker0->Position()));
    SetStatusText(value);
}

void TfmMotionWindow::AmplitudeMarkers(int, LineMarker *&hLine, LineMarker *&hStatic)
{
    // Derived windows override this to store amplitude markers with a point.
    hLine = nullptr;
    hStatic = nullptr;
}

void TfmMotionWindow::StorePoints()
{
    // One stored row per shown core line, each carrying both vertical markers.
    for (size_t i = 0; i < CoreLines(); ++i) {
        if (!Lines[i]->Active())
            continue;
        LineMarker *hLine = nullptr, *hStatic = nullptr;
        AmplitudeMarkers(int(i), hLine, hStatic);
        SendPointToTable(this, LineMarker0, StaticMarker0, Lines[i], true, hLine, hStatic);
    }
}

void TfmMotionWindow::bb0Click()
{
    StorePoints();
    PostAppMessage(AppMsg::SyncPointStore, Tag);
}

std::vector<int> TfmMotionWindow::ChoosableLines() const
{
    // By default every core line is listed, in order.
    std::vector<int> lines;
    for (size_t i = 0; i < CoreLines(); ++i)
        lines.push_back(int(i));
    return lines;
}

void TfmMotionWindow::acChooseCoordsExecute()
{
    // Dialog item k stands for line choosable[k], which is not necessarily line k.
    TfmChooseCoords dialog(this);
    const std::vector<int> choosable = ChoosableLines();
    QStringList legends;
    for (int line : choosable)
        legends.append(QString::fromUtf8(Rows[size_t(line)]->Legend));
    dialog.SetItems(legends);
    for (size_t k = 0; k < choosable.size(); ++k)
        dialog.SetChecked(int(k), Shown(choosable[k]));
    if (g_chooseCoordsHook)
        g_chooseCoordsHook(dialog);
    else
        dialog.exec();
    if (dialog.result() != QDialog::Accepted)
        return;
    // Only listed lines change; the others keep their state.
    for (size_t k = 0; k < choosable.size(); ++k)
        Lines[size_t(choosable[k])]->SetActive(dialog.Checked(int(k)));
}

void TfmMotionWindow::DrawLegend(QPainter &painter)
{
    ::DrawLegend(Plot0, painter);
}

void TfmMotionWindow::Plot0DblClick()
{
    // A double click calls PopAxisRange for all four axes, including the top one, while a zoom
    // calls PushAxisRange only for the axis being zoomed.
    for (PlotAxis *axis : {Plot0->LeftAxis(), Plot0->BottomAxis(), Plot0->RightAxis(), Plot0->TopAxis()})
        PopAxisRange(axis);
}

void TfmMotionWindow::Plot0AxisZoom(PlotAxis *axis)
{
    PushAxisRange(axis);
}

void TfmMotionWindow::lbDataDblClick()
{
    QGuiApplication::clipboard()->setText(lbData->text());
}

void TfmMotionWindow::FormResize()
{
    // Places bb0 in the top-right corner, 5 px in: a plot 600 px wide gives x = 600 - 32 - 5 =
    // 563. raise keeps it above the lines.
    bb0->move(Plot0->width() - bb0->width() - 5, 5);
    bb0->raise();
}

bool TfmMotionWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Plot0 && event->type() == QEvent::Resize)
        FormResize();
    if (watched == lbData && event->type() == QEvent::MouseButtonDblClick)
        lbDataDblClick();
    // Events are never consumed here; the base filter always sees them too.
    return TfmDatMeasureMDI::eventFilter(watched, event);
}
