#pragma once
// The Y-versus-X presentation window: the curves of several sensors drawn against the
// quantity of one other sensor while a measurement runs. Each curve holds percent of its
// own range (normalised mode), and a label at the left edge names its quantity and range;
// read-outs, the status line and the export give real units. The main window sets the
// window up for the modes that use it and adds the points; the window clears them at start.
#include "measure/PreProcessFM.h"
#include "measure/YXCurves.h"
#include "platform/plot/PlotColor.h"

#include <QList>

class QHBoxLayout;
class RangeLabel;

class TfmPreProcessTpl : public TfmPreProcess
{
    Q_OBJECT
public:
    explicit TfmPreProcessTpl(QWidget *owner, PresentationHost *host = nullptr);

    XYLine *Line0 = nullptr;
    XYLine *Line1 = nullptr;

    void StartMeasure() override;
    void StopMeasure() override;

    // The window's curves in plot order and its range labels in their order.
    QList<XYLine *> Curves() const;
    QList<RangeLabel *> Labels() const { return m_labels; }
    // Normalised mode: the left axis shows no tick labels.
    bool IsNormalised() const;

    // For every range label with this tag (the last decides): its range; true when both
    // numbers converted. No such label: false, min and max as the caller set them.
    bool GetLabelRange(int tag, double &min, double &max) const;
    void UpdateStatus();
    QString GetCurveCaption(XYLine *curve) const;
    double GetCurveValue(XYLine *curve, int index) const;
    // Rewrites the legends from the markers and redraws.
    void UpdateReadout();

    // --- Set-up by the main window ------------------------------------------------------
    // Removes every range label and every curve but Line0.
    void RemoveCurvesAndLabels();
    // A new curve of the next colour (Line0 is red; the rest follow a fixed sequence).
    XYLine *AddCurve();
    // A new curve drawn as Line0 is (width, marks, line) but in `color`, named `name`.
    XYLine *AddCurveLikeLine0(const QString &name, PlotColor color);
    // Binds `curve` to the feeding plot `tag` and gives it a label of that plot's caption
    // and range; the window turns normalised (left axis 0..100, no caption, no labels).
    RangeLabel *AddRangeLabel(XYLine *curve, int tag, const QString &axisCaption, double min, double max);

    // The window's plot as the plain computations see it.
    YXCurves View() const;

    QStringList ExportLines() const override;

protected:
    void MarkerPicked(Qt::MouseButton button) override;
    XYLine *PickLine() const override { return Line0; }

private:
    XYLine *makeCurve(PlotColor color, const QString &name);

    QHBoxLayout *m_plotRow = nullptr;
    QWidget *m_labelColumn = nullptr;
    QHBoxLayout *m_labelLayout = nullptr;
    QList<RangeLabel *> m_labels;
    int m_curveCount = 0;
};
