/*
 * Checks and converts calibration tables held as text. IsNumber accepts trimmed text in either
 * decimal-separator form. CheckPoints holds the per-point rules that both CheckTableForWrite
 * (after it checks the range) and ParseCalibrationFile (after it reads every line) apply.
 * CalibrationLines and CalibrationPointsOf convert between points and "ADC=value" lines, and
 * CalibrationFileText and ParseCalibrationFile convert between a whole table and file text.
 */
#include "measure/CalibrationPoints.h"

#include "core/Functions.h"
#include "platform/TextCodec.h"

#include <QSet>
#include <cmath>

namespace
{

// Blank or whitespace-only text never counts as a number; `value` is written only on success.
bool IsNumber(const QString &text, double *value = nullptr)
{
    double v = 0;
    const bool ok = !text.trimmed().isEmpty() && TryStrToFloatLocal(FixDecimalSeparator(text.trimmed()), v);
    if (ok && value)
        *value = v;
    return ok;
}

// Readings are ADC counts or the volts they stand for; either way within a 16-bit range,
// and converted to whole counts later.
constexpr double kMaxAdc = 65535;

// Points are told apart by their ADC reading as a number, so "1.5" and "1,50" are one.
QString CheckPoints(const QList<CalibrationPoint> &points)
{
    // The count is checked first, so an oversized list reports its size before any point is
    // parsed.
    if (points.size() > CalibrationLimits::MaxPoints)
        return QStringLiteral("В калибровочной таблице не может быть более %1 точек (задано %2).")
            .arg(CalibrationLimits::MaxPoints)
            .arg(points.size());
    QSet<double> readings;
    for (int i = 0; i < points.size(); ++i) {
        double adc = 0;
        // The value must parse but is not kept; only the ADC reading takes part in the range and
        // repeat checks.
        if (!IsNumber(points[i].Adc, &adc) || !IsNumber(points[i].Value))
            return QStringLiteral("Точка %1 калибровочной таблицы не является парой чисел: \"%2=%3\".")
                .arg(i + 1)
                .arg(points[i].Adc, points[i].Value);
        // The negated comparison also rejects NaN; "70000" fails and "-65535" passes.
        if (!(std::abs(adc) <= kMaxAdc))
            return QStringLiteral(
                       "Значение АЦП %1 в точке %2 калибровочной таблицы вне диапазона от %3 до %4.")
                .arg(points[i].Adc.trimmed())
                .arg(i + 1)
                .arg(-kMaxAdc)
                .arg(kMaxAdc);
        // The first reading already seen is the one reported.
        if (readings.contains(adc))
            return QStringLiteral("Значение АЦП %1 встречается в калибровочной таблице дважды.")
                .arg(points[i].Adc.trimmed());
        readings.insert(adc);
    }
    return {};
}

} // namespace

QString CheckTableForWrite(const CalibrationTableText &table, bool allowEmpty)
{
    double min = 0, max = 0;
    // Both ends must parse, so an empty Min or Max fails here.
    if (!IsNumber(table.Min, &min) || !IsNumber(table.Max, &max))
        return QStringLiteral("Диапазон значений калибровочной таблицы задан неверно: от \"%1\" до \"%2\".")
            .arg(table.Min, table.Max);
    // Written as a negation so that equal bounds also fail.
    if (!(min < max))
        return QStringLiteral("Нижняя граница диапазона значений должна быть меньше верхней.");
    // Errors come in order: range, then an empty base table, then the points.
    if (table.Points.isEmpty() && !allowEmpty)
        return QStringLiteral("Базовая калибровочная таблица не может быть пустой.");
    return CheckPoints(table.Points);
}

QStringList CalibrationLines(const QList<CalibrationPoint> &points)
{
    QStringList lines;
    for (const CalibrationPoint &point : points)
        lines.append(point.Adc + QLatin1Char('=') + point.Value);
    return lines;
}

QList<CalibrationPoint> CalibrationPointsOf(const QStringList &lines)
{
    QList<CalibrationPoint> points;
    for (const QString &line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // The split is at the first "=", so the value keeps any later "="; a line without "="
        // becomes the ADC text with an empty value.
        points.append(equals < 0 ? CalibrationPoint{line, QString()}
                                 : CalibrationPoint{line.left(equals), line.mid(equals + 1)});
    }
    return points;
}

QString CalibrationFileText(const CalibrationTableText &table)
{
    QStringList lines = CalibrationLines(table.Points);
    // Min and Max follow the points and are written only when not empty.
    if (!table.Min.isEmpty())
        lines.append(QStringLiteral("Min=") + table.Min);
    if (!table.Max.isEmpty())
        lines.append(QStringLiteral("Max=") + table.Max);
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

bool ParseCalibrationFile(const QString &text, CalibrationTableText &table, QString &error)
{
    CalibrationTableText read;
    int lineNumber = 0;
    // Line by line without splitting the whole text first, so that a file far beyond the
    // table's size ends at its first point too many.
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QString line = text.mid(start, end - start);
        start = end + (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);
        ++lineNumber;
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) {
            error = QStringLiteral("Строка %1 файла не является точкой калибровочной таблицы: \"%2\".")
                        .arg(lineNumber)
                        .arg(line);
            return false;
        }
        const QString name = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // Min and Max are matched case-insensitively after trimming; a later one overwrites an
        // earlier one, and the trimmed text is kept.
        if (name.compare(QLatin1String("Min"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("Max"), Qt::CaseInsensitive) == 0) {
            if (!IsNumber(value)) {
                error = QStringLiteral("Строка %1 файла: диапазон задан неверно: \"%2\".")
                            .arg(lineNumber)
                            .arg(line);
                return false;
            }
            (name.compare(QLatin1String("Min"), Qt::CaseInsensitive) == 0 ? read.Min : read.Max) = value;
            continue;
        }
        // Reading stops at the 128th point line, before storing it.
        if (read.Points.size() == CalibrationLimits::MaxPoints) {
            error = QStringLiteral("Строка %1 файла: в калибровочной таблице не может быть более %2 точек.")
                        .arg(lineNumber)
                        .arg(CalibrationLimits::MaxPoints);
            return false;
        }
        // Point texts are stored trimmed; whether they are numbers is checked only after the whole
        // file, by CheckPoints.
        read.Points.append({name, value});
    }
    error = CheckPoints(read.Points);
    if (!error.isEmpty())
        return false;
    // The caller's table is replaced only after every check has passed.
    table = read;
    return true;
}
