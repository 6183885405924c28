#pragma once
// What the Y-versus-X presentation window computes from its curves, without the window: the
// range labels that tell each normalised curve's quantity and range, the conversion of
// percent values back to real units, legends, the status line, the marker read-out and the
// text export.
//
// In normalised mode every curve holds percent of its label's range; a label's text is
// caption + " ( " + min + " .. " + max + " )", the caption with its blanks made character
// 160 so that it stays one token.
#include <QList>
#include <QString>
#include <QStringList>

class XYDataSeries;

// The text of a range label.
QString RangeLabelText(const QString &axisCaption, double min, double max);

// A label's text read back: its first token is the quantity's name, the two numbers its
// range. A number that does not convert stays 0 (min) or 100 (max); Converted tells
// whether both did.
struct RangeLabelParts {
    QString Name;
    double Min = 0;
    double Max = 100;
    bool Converted = false;
};
RangeLabelParts ParseRangeLabel(const QString &text);

// The quantity of an axis caption or label text: its first blank-delimited token, cut
// before the first ","; "t, с" gives "t".
QString QuantityName(const QString &caption);

// Percent of a range and back. A range of no width gives 0 percent, so that a constant
// quantity draws a flat curve instead of no curve.
double ToPercent(double value, double min, double max);
double FromPercent(double percent, double min, double max);

struct YXRangeLabel {
    int Tag = 0;
    QString Text;
};

// A view of the window's plot: curves in plot order (the first is Line0), labels in their
// order, the two axis captions and whether the plot is normalised.
struct YXCurves {
    QList<const XYDataSeries *> Curves;
    QList<YXRangeLabel> Labels;
    QString XCaption;
    QString YCaption;
    bool Normalised = false;

    // For every label with the tag (the last decides): its range, min 0 and max 100 where a
    // number does not convert; true when both converted. None: false, min and max untouched.
    bool LabelRange(int tag, double &min, double &max) const;
    // The label of the curve's tag (the last one); null without one.
    const YXRangeLabel *LabelOf(const XYDataSeries *curve) const;
    QString CurveCaption(const XYDataSeries *curve) const;
    // 0 without a curve or outside its points; in normalised mode in real units.
    double CurveValue(const XYDataSeries *curve, int index) const;
    // The legend a curve gets at the start of a measurement; empty when it keeps its own.
    QString StartLegend(const XYDataSeries *curve) const;
    // The legend of each curve for the point index i and the marker distance d; empty for
    // a curve whose legend stays.
    QStringList ReadoutLegends(int i, double d) const;
    // The status line; `changed` is false when it stays as it is (Line0 holds no point).
    QString StatusText(bool &changed) const;
    QStringList ExportLines() const;
};
