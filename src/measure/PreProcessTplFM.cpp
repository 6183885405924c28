/*
 * Builds the template presentation window: Line0 and Line1 on the plot, a hidden column of range
 * labels to its left, and the pick markers. Most queries rebuild a YXCurves view from the plot's
 * lines, the labels and the axis captions. They then delegate the status text, read-out legends,
 * start legends and export lines to that view. AddRangeLabel switches the left axis to a bare
 * 0–100 scale. RemoveCurvesAndLabels undoes that switch and deletes every curve except Line0.
 */
#include "measure/PreProcessTplFM.h"

#include "measure/PresentationHost.h"
#include "measure/RangeLabel.h"
#include "platform/plot/XYPlot.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{

// Colours of the curves after the first one, in the order they are added.
constexpr PlotColor kCurveColors[] = {PlotColors::Blue,   PlotColors::Green, PlotColors::Fuchsia,
                                      PlotColors::Maroon, PlotColors::Navy,  PlotColors::Purple,
                                      PlotColors::Olive,  PlotColors::Teal,  PlotColors::Gray};

} // namespace

TfmPreProcessTpl::TfmPreProcessTpl(QWidget *owner, PresentationHost *host) : TfmPreProcess(owner, host)
{
    setObjectName(QStringLiteral("fmPreProcessTpl"));
    ToolBar1->addAction(tbExportTable);
    ToolBar1->addAction(tbExportPicture);

    // The labels stand in a column left of the plot.
    ClientLayout()->removeWidget(Plot0);
    // Removing the plot and re-adding it in a row puts the label column to its left within the
    // same client area.
    m_plotRow = new QHBoxLayout;
    m_plotRow->setContentsMargins(0, 0, 0, 0);
    m_plotRow->setSpacing(0);
    m_labelColumn = new QWidget(this);
    m_labelLayout = new QHBoxLayout(m_labelColumn);
    m_labelLayout->setContentsMargins(2, 2, 0, 2);
    m_labelLayout->setSpacing(0);
    // The column stays hidden until the first range label is added.
    m_labelColumn->hide();
    m_plotRow->addWidget(m_labelColumn);
    m_plotRow->addWidget(Plot0, 1);
    ClientLayout()->addLayout(m_plotRow, 1);

    Plot0->BottomAxis()->SetCaption(QStringLiteral("t, с"));
    Plot0->SetZoomModifiers(Qt::AltModifier);
    Line0 = makeCurve(PlotColors::Red, QStringLiteral("Line0"));
    Line1 = makeCurve(PlotColors::Blue, QStringLiteral("Line1"));
    CreatePickMarkers();
}

XYLine *TfmPreProcessTpl::makeCurve(PlotColor color, const QString &name)
{
    auto *line = new XYLine(Plot0);
    line->setObjectName(name);
    line->SetPenColor(color);
    line->SetPointColor(color);
    line->SetPointFillColor(color);
    line->SetPenWidth(2);
    line->SetPointsVisible(false);
    return line;
}

QList<XYLine *> TfmPreProcessTpl::Curves() const
{
    return Plot0->Lines();
}

bool TfmPreProcessTpl::IsNormalised() const
{
    // A left axis without tick labels marks the normalised view that AddRangeLabel sets up.
    return Plot0->LeftAxis()->NoTicksLabel();
}

YXCurves TfmPreProcessTpl::View() const
{
    // The view is a fresh snapshot on each call, so the getters below always see the current
    // curves and labels.
    YXCurves view;
    for (XYLine *curve : Curves())
        view.Curves.append(curve);
    for (RangeLabel *label : m_labels)
        view.Labels.append({label->Tag, label->Text()});
    view.XCaption = Plot0->BottomAxis()->Caption();
    view.YCaption = Plot0->LeftAxis()->Caption();
    view.Normalised = IsNormalised();
    return view;
}

bool TfmPreProcessTpl::GetLabelRange(int tag, double &min, double &max) const
{
    return View().LabelRange(tag, min, max);
}

QString TfmPreProcessTpl::GetCurveCaption(XYLine *curve) const
{
    return View().CurveCaption(curve);
}

double TfmPreProcessTpl::GetCurveValue(XYLine *curve, int index) const
{
    return View().CurveValue(curve, index);
}

void TfmPreProcessTpl::UpdateStatus()
{
    bool changed = false;
    // The status bar is written only when the view reports a change; otherwise its message is left
    // untouched.
    const QString text = View().StatusText(changed);
    if (changed)
        SetStatusText(text);
}

void TfmPreProcessTpl::UpdateReadout()
{
    // The legends come from the moving marker's point index and its x distance from the static
    // marker; markers at 3.0 and 1.0 give 2.0.
    const QStringList legends =
        View().ReadoutLegends(LineMarker0->Tag(), LineMarker0->Position() - StaticMarker0->Position());
    const QList<XYLine *> curves = Curves();
    for (int c = 0; c < curves.size() && c < legends.size(); ++c) {
        // An empty legend leaves that curve's caption unchanged. Entries beyond the shorter of the
        // two lists are ignored.
        if (!legends[c].isEmpty())
            curves[c]->SetCaption(legends[c]);
    }
    Plot0->ReplotLater();
}

void TfmPreProcessTpl::MarkerPicked(Qt::MouseButton button)
{
    if (button == Qt::LeftButton || button == Qt::RightButton)
        UpdateReadout();
}

void TfmPreProcessTpl::StartMeasure()
{
    const YXCurves view = View();
    // Without a host the curves are always cleared; with one, KeepCurvesAtStart decides.
    const bool keep = Host && Host->KeepCurvesAtStart();
    for (XYLine *curve : Curves()) {
        const QString legend = view.StartLegend(curve);
        if (!legend.isEmpty())
            curve->SetCaption(legend);
        if (!keep)
            curve->Clear();
    }
    // The markers return to index 0 at x 0 and are hidden, so the last run's read-out does not
    // appear over new data.
    for (LineMarker *marker : {LineMarker0, StaticMarker0}) {
        marker->SetTag(0);
        marker->SetPosition(0);
        marker->SetVisible(false);
    }
    BeginMeasureView();
    if (isMinimized())
        showNormal();
    Plot0->ReplotLater();
}

void TfmPreProcessTpl::StopMeasure()
{
    EndMeasureView();
}

QStringList TfmPreProcessTpl::ExportLines() const
{
    return View().ExportLines();
}

void TfmPreProcessTpl::RemoveCurvesAndLabels()
{
    for (RangeLabel *label : m_labels)
        delete label;
    m_labels.clear();
    m_labelColumn->hide();
    // Without labels the curve is a plain one in real units again.
    Plot0->LeftAxis()->SetNoTicksLabel(false);
    // Line0 is kept so the window always has one curve. Line1 is deleted with the others, which is
    // why its pointer is cleared.
    for (XYLine *curve : Curves()) {
        if (curve != Line0)
            delete curve;
    }
    Line1 = nullptr;
    // Resetting the count restarts the colour sequence at blue.
    m_curveCount = 0;
}

XYLine *TfmPreProcessTpl::AddCurve()
{
    // Colours cycle through the nine entries, so the tenth added curve is blue again.
    const PlotColor color = kCurveColors[m_curveCount % std::size(kCurveColors)];
    ++m_curveCount;
    // The name follows the number of curves already on the plot: with Line0 and Line1 present, the
    // new curve is Line2.
    return makeCurve(color, QStringLiteral("Line") + QString::number(Curves().size()));
}

XYLine *TfmPreProcessTpl::AddCurveLikeLine0(const QString &name, PlotColor color)
{
    XYLine *curve = makeCurve(color, name);
    curve->SetPenWidth(Line0->PenWidth());
    curve->SetPenStyle(Line0->PenStyle());
    curve->SetLineVisible(Line0->LineVisible());
    curve->SetPointsVisible(Line0->PointsVisible());
    curve->SetPointShape(Line0->PointShapeKind());
    curve->SetPointSize(Line0->PointSize());
    return curve;
}

RangeLabel *TfmPreProcessTpl::AddRangeLabel(XYLine *curve, int tag, const QString &axisCaption, double min,
                                            double max)
{
    // The curve carries the label's tag, which links it to its label in the view.
    curve->SetTag(tag);
    auto *label =
        new RangeLabel(tag, RangeLabelText(axisCaption, min, max), curve->PenColor(), m_labelColumn);
    m_labels.append(label);
    m_labelLayout->addWidget(label);
    m_labelColumn->show();
    PlotAxis *left = Plot0->LeftAxis();
    // With labels present the left axis becomes a bare 0–100 scale with no ticks or caption, and
    // each curve's real range is shown by its label.
    left->SetNoTicksLabel(true);
    left->SetCaption(QString());
    left->SetMinMax(0, 100);
    return label;
}
