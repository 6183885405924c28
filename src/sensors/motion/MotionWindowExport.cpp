// The export of the motion windows: the shown lines' columns at the points between the
// markers, or at the chosen points.
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "sensors/motion/MotionExport.h"
#include "sensors/motion/MotionWindow.h"

void TfmMotionWindow::GetDataAsText(QStringList &lines)
{
    QString header = QStringLiteral("t, с\t");
    for (size_t i = 0; i < CoreLines(); ++i)
        if (Lines[i]->Active())
            header += QString::fromUtf8(Rows[i]->ExportColumn) + QLatin1Char('\t');
    lines.append(header);
    XYLine *first = Lines[0];
    const std::vector<int> indexes =
        ChosenPoints.empty()
            ? MarkerExportIndexes(first->Count(), StaticMarker0->Visible(), StaticMarker0->Tag(),
                                  LineMarker0->Visible(), LineMarker0->Tag())
            : ChosenExportIndexes(ChosenPoints, first->Count());
    // The separator is read once and used for every cell.
    const QChar separator = DecimalSeparator();
    for (int index : indexes) {
        // Each row ends with a tab, as the header does.
        QString row = FormatFloat(FormatX, first->X(index), separator) + QLatin1Char('\t');
        for (size_t i = 0; i < CoreLines(); ++i)
            if (Lines[i]->Active())
                row += ExportCell(Lines[i]->YValues(), index, FormatY, separator) + QLatin1Char('\t');
        lines.append(row);
    }
}
