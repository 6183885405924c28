/*
 * Builds and reads back the range labels of a Y-versus-X plot, and derives the plot's legends,
 * status line and export lines. Curves are matched to labels by Tag, and where several labels
 * share a tag the last one wins. Normalised switches every method between two paths. Without it, a
 * plot shows raw Y values under YCaption. With it, each curve's percent values are turned back
 * into real units through its label's range, using ParseRangeLabel and FromPercent.
 */
#include "measure/YXCurves.h"

#include "core/Functions.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYDataSeries.h"

#include <QRegularExpression>
#include <algorithm>

namespace
{

const QChar kHardBlank(0x00A0);

QString fmt(const QString &pattern, double value)
{
    return FormatFloat(pattern, value, DecimalSeparator());
}

} // namespace

QString RangeLabelText(const QString &axisCaption, double min, double max)
{
    QString caption = axisCaption;
    // With hard blanks the whole caption stays one token, and ParseRangeLabel's [^ \t]+ capture
    // takes it whole.
    caption.replace(QLatin1Char(' '), kHardBlank);
    return caption + QStringLiteral(" ( ") + fmt(QStringLiteral("0.###"), min) + QStringLiteral(" .. ") +
           fmt(QStringLiteral("0.###"), max) + QStringLiteral(" )");
}

RangeLabelParts ParseRangeLabel(const QString &text)
{
    // Tokens are delimited by ordinary blanks only; character 160 belongs to the caption.
    static const QRegularExpression pattern(QStringLiteral(
        "^[ \\t]*([^ \\t]+)[ \\t]*\\([ \\t]*([^ \\t]*)[ \\t]*\\.\\.[ \\t]*([^ \\t)]*)[ \\t]*\\)"));
    RangeLabelParts parts;
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        QString rest = text.trimmed();
        // Without a match, the name is the first blank-delimited token, and Min, Max and Converted
        // keep their defaults.
        parts.Name = ExtractToken(rest, QLatin1Char(' '), false);
        return parts;
    }
    parts.Name = match.captured(1);
    // The results go into separate flags, so the second conversion still runs when the first
    // fails; with && it would be skipped.
    const bool minOk = TryStrToFloatLocal(match.captured(2), parts.Min);
    const bool maxOk = TryStrToFloatLocal(match.captured(3), parts.Max);
    parts.Converted = minOk && maxOk;
    return parts;
}

QString QuantityName(const QString &caption)
{
    QString rest = caption.trimmed();
    QString token = ExtractToken(rest, QLatin1Char(' '), false);
    const int comma = int(token.indexOf(QLatin1Char(',')));
    // The cut is at the first comma: the token "t," of "t, с" gives "t". A token without a comma
    // is returned whole.
    return comma >= 0 ? token.left(comma) : token;
}

double ToPercent(double value, double min, double max)
{
    // Example: value 15 in 10..20 gives (15 - 10) * 100 / 10 = 50.
    return max == min ? 0 : (value - min) * 100 / (max - min);
}

double FromPercent(double percent, double min, double max)
{
    // Example: 50 percent of 10..20 gives 10 + 50 * 10 * 0.01 = 15. For a zero-width range,
    // ToPercent's 0 comes back as min.
    return min + percent * (max - min) * 0.01;
}

bool YXCurves::LabelRange(int tag, double &min, double &max) const
{
    bool result = false;
    // There is no break, so a later label with the same tag overwrites min, max and the result.
    for (const YXRangeLabel &label : Labels) {
        if (label.Tag != tag)
            continue;
        const RangeLabelParts parts = ParseRangeLabel(label.Text);
        min = parts.Min;
        max = parts.Max;
        result = parts.Converted;
    }
    return result;
}

const YXRangeLabel *YXCurves::LabelOf(const XYDataSeries *curve) const
{
    if (!curve)
        return nullptr;
    const YXRangeLabel *found = nullptr;
    for (const YXRangeLabel &label : Labels) {
        if (label.Tag == curve->Tag())
            found = &label;
    }
    return found;
}

QString YXCurves::CurveCaption(const XYDataSeries *curve) const
{
    if (!curve)
        return {};
    // Without normalisation, every curve shares the one Y caption.
    if (!Normalised)
        return YCaption;
    const YXRangeLabel *label = LabelOf(curve);
    return label ? ParseRangeLabel(label->Text).Name : QString();
}

double YXCurves::CurveValue(const XYDataSeries *curve, int index) const
{
    if (!curve || index < 0 || index >= curve->Count())
        return 0;
    const double y = curve->Y(index);
    if (!Normalised)
        return y;
    // These defaults make FromPercent return y unchanged (0 + y * 100 * 0.01) when no label
    // matches.
    double min = 0, max = 100;
    LabelRange(curve->Tag(), min, max);
    return FromPercent(y, min, max);
}

QString YXCurves::StartLegend(const XYDataSeries *curve) const
{
    QString y;
    if (Normalised) {
        const YXRangeLabel *label = LabelOf(curve);
        if (!label)
            return {};
        y = QuantityName(label->Text);
    } else {
        y = QuantityName(YCaption);
    }
    // Example: YCaption "U, В" and XCaption "t, с" give "Зависимость U(t)".
    return QStringLiteral("Зависимость ") + y + QLatin1Char('(') + QuantityName(XCaption) + QLatin1Char(')');
}

QStringList YXCurves::ReadoutLegends(int i, double d) const
{
    QStringList legends;
    // The same distance suffix, led by four blanks, ends every filled legend.
    const QString distance =
        QStringLiteral("    ") + XCaption + QLatin1Char('=') + fmt(QStringLiteral("0.000"), d);
    for (int c = 0; c < Curves.size(); ++c) {
        const XYDataSeries *curve = Curves[c];
        QString legend;
        const bool hasPoint = i >= 0 && i < curve->Count();
        // In normalised mode, each labelled curve with a point at i gets its own legend. Otherwise
        // only the first curve does. The other entries stay empty, so the list stays index-aligned
        // with Curves.
        if (Normalised) {
            if (const YXRangeLabel *label = LabelOf(curve); label && hasPoint)
                legend = ParseRangeLabel(label->Text).Name + QLatin1Char('=') +
                         fmt(QStringLiteral("0.000"), CurveValue(curve, i)) + distance;
        } else if (c == 0 && hasPoint) {
            legend = YCaption + QLatin1Char('=') + fmt(QStringLiteral("0.000"), curve->Y(i)) + distance;
        }
        legends.append(legend);
    }
    return legends;
}

QString YXCurves::StatusText(bool &changed) const
{
    changed = false;
    // QList::value returns a default (null) pointer for an empty list, so a plot without curves
    // takes the early return.
    const XYDataSeries *line0 = Curves.value(0);
    if (!line0 || line0->Count() == 0)
        return {};
    changed = true;
    const int last0 = line0->Count() - 1;
    if (!Normalised)
        return XCaption + QLatin1Char('=') + fmt(QStringLiteral("0.000"), line0->X(last0)) +
               QLatin1Char(' ') + YCaption + QLatin1Char('=') + fmt(QStringLiteral("0.000"), line0->Y(last0));
    QString text;
    // Entries follow label order, not curve order. Every entry reads the last point of its own
    // curve, but the X value always comes from Line0.
    for (const YXRangeLabel &label : Labels) {
        for (const XYDataSeries *curve : Curves) {
            if (curve->Tag() != label.Tag || curve->Count() == 0)
                continue;
            // The X part is added only with the first matching curve. A normalised plot with no
            // matching non-empty curve returns an empty text with `changed` still true.
            if (text.isEmpty())
                text = XCaption + QLatin1Char('=') + fmt(QStringLiteral("0.000"), line0->X(last0));
            text += QLatin1Char(' ') + ParseRangeLabel(label.Text).Name + QLatin1Char('=') +
                    fmt(QStringLiteral("0.000"), CurveValue(curve, curve->Count() - 1));
        }
    }
    return text;
}

QStringList YXCurves::ExportLines() const
{
    QStringList lines;
    const XYDataSeries *line0 = Curves.value(0);
    if (!Normalised) {
        lines.append(XCaption + QLatin1Char('\t') + YCaption);
        for (int j = 0; line0 && j < line0->Count(); ++j)
            lines.append(fmt(QStringLiteral("0.000"), line0->X(j)) + QLatin1Char('\t') +
                         fmt(QStringLiteral("0.000"), line0->Y(j)));
        return lines;
    }
    // Pairs follow label order, and one curve matched by two labels appears twice.
    QList<QPair<const YXRangeLabel *, const XYDataSeries *>> pairs;
    for (const YXRangeLabel &label : Labels) {
        for (const XYDataSeries *curve : Curves) {
            if (curve->Tag() == label.Tag)
                pairs.append({&label, curve});
        }
    }
    QString header = XCaption;
    // Starting at int max makes the minimum the shortest curve's count. With no pairs, only the
    // header is written.
    int rows = pairs.isEmpty() ? 0 : std::numeric_limits<int>::max();
    for (int k = 0; k < pairs.size(); ++k) {
        header += QLatin1Char('\t') + QString::number(k) + QLatin1Char(':') +
                  ParseRangeLabel(pairs[k].first->Text).Name;
        rows = std::min(rows, pairs[k].second->Count());
    }
    lines.append(header);
    // The abscissa comes from Line0, so no row may lie beyond its points either.
    rows = std::min(rows, line0 ? line0->Count() : 0);
    for (int r = 0; r < rows; ++r) {
        QString line = fmt(QStringLiteral("0.000"), line0->X(r));
        for (const auto &pair : pairs) {
            double min = 0, max = 100;
            LabelRange(pair.second->Tag(), min, max);
            // Each column is turned back into real units with the range of its own curve's label.
            line +=
                QLatin1Char('\t') + fmt(QStringLiteral("0.000"), FromPercent(pair.second->Y(r), min, max));
        }
        lines.append(line);
    }
    return lines;
}
