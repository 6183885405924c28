#include "catalogue/TemplateCounts.h"

#include "catalogue/MyExperiment.h"
#include "core/Exceptions.h"
#include "core/LogFile.h"

namespace
{

// What the set-up editor can write, and what a chart can draw.
struct tFixedBound {
    const char *suffix;
    int maximum;
};
constexpr tFixedBound kFixedBounds[] = {
    {"ChartCount", 5},
    {"FooterRowCount", 5},
    {"FooterCount", 5},
    // Axis divisions and hatch strokes per segment: no editor writes them, a chart needs a
    // few dozen at most.
    {"TickCount", 100},
    {"SumIntervalCount", 100},
};

int boundOf(const QString &name, int sectionLines)
{
    for (const tFixedBound &bound : kFixedBounds)
        if (name.endsWith(QLatin1String(bound.suffix), Qt::CaseInsensitive))
            return bound.maximum;
    // A column cannot be opened without its type line, so a valid template holds a line
    // per column.
    if (name.compare(QLatin1String("FieldCount"), Qt::CaseInsensitive) == 0)
        return sectionLines;
    return kMaxTemplateItems;
}

// Only a shown chart page reads the number of charts.
bool isUnread(const tMyExperiment &work, const QString &name)
{
    return name.compare(QLatin1String("ChartCount"), Qt::CaseInsensitive) == 0 &&
           !work.Process.IsTrue(QStringLiteral("tsChart.TabVisible"));
}

QString checkSection(const tMyExperiment &work, const char *section, const tNameValueList &list)
{
    for (int i = 0; i < list.Count(); ++i) {
        const QString name = list.Name(i).trimmed();
        if (!name.endsWith(QLatin1String("Count"), Qt::CaseInsensitive) || isUnread(work, name))
            continue;
        int value = 0;
        if (!ParseDecimalInt(list.ValueAt(i), &value))
            continue; // read as the default by every reader
        const int maximum = boundOf(name, list.Count());
        if (value > maximum)
            return QStringLiteral(
                       "Шаблон работы \"%1\" повреждён: в разделе [%2] %3=%4, а допустимо не больше %5.")
                .arg(work.Name, QLatin1String(section), name)
                .arg(value)
                .arg(maximum);
    }
    return {};
}

} // namespace

QString DamagedTemplateCount(const tMyExperiment &work)
{
    QString message = checkSection(work, "Process", work.Process);
    if (message.isEmpty())
        message = checkSection(work, "Table", work.Table);
    if (message.isEmpty())
        message = checkSection(work, "Statistic", work.Statistic);
    return message;
}

void CheckTemplateCounts(const tMyExperiment &work)
{
    const QString message = DamagedTemplateCount(work);
    if (message.isEmpty())
        return;
    LogToProgramLog(message);
    throw Exception(message);
}
