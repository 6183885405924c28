/*
 * Reads each field's footer list from the template list in Setup, then fills the computed footers
 * in Calc from the rows the table reports through ViewRowCount. Calc works on a copy of the lists.
 * A field with an AVG, AVG_1 or ERR_SQR footer gets those values from its own column. TOTAL_AVG
 * names are gathered from the footers of all fields first, and each mean is then taken across
 * every column whose name matches. The copy replaces m_fields only at the end. Setup must run
 * before Calc, because Calc stops at the shorter of the table's field count and the footer list
 * count.
 */
#include "processing/ProcessFooters.h"

#include "catalogue/NameValueList.h"
#include "platform/NumberFormat.h"
#include "processing/RecordTable.h"

#include <QHash>
#include <cmath>
#include <vector>

namespace
{

// Prefix of a kind whose remainder is a field-name prefix to average over, e.g. TOTAL_AVGTEMP
// averages the fields whose names begin with TEMP.
const QString kTotalAvg = QStringLiteral("TOTAL_AVG");

bool IsAverage(const QString &kind)
{
    // The three kinds computed from one column's own values; a field needs at least one of them
    // before Calc reads that column at all.
    return kind == QLatin1String("AVG") || kind == QLatin1String("AVG_1") || kind == QLatin1String("ERR_SQR");
}

QString Formatted(const ProcessFooter &footer, double value)
{
    return FormatFloat(footer.DisplayFormat, value, DecimalSeparator());
}

} // namespace

void ProcessFooters::Setup(const RecordTable &table, const tNameValueList &list)
{
    // A missing key gives 0 and a negative count becomes 0.
    m_rowCount = std::max(0, list.IntValue(QStringLiteral("FooterRowCount"), 0));
    m_fields.clear();
    for (int i = 0; i < table.FieldCount(); ++i) {
        QList<ProcessFooter> footers;
        // A field with no footer count still gets an empty list, so list positions stay equal to
        // field indexes.
        const int count = list.IntValue(QStringLiteral("Field%1_FooterCount").arg(i), 0);
        for (int j = 0; j < count; ++j) {
            const QString key = QStringLiteral("Field%1_Footer%2_").arg(i).arg(j);
            ProcessFooter footer;
            // Kinds are upper-cased here so Calc can compare them with capital constants.
            footer.Kind = list.Value(key + QLatin1String("Type")).toUpper();
            footer.DisplayFormat = list.Value(key + QLatin1String("DisplayFormat"));
            // Only TEXT footers take a value from the template; computed kinds stay empty until
            // Calc fills them.
            if (footer.Kind == QLatin1String("TEXT"))
                footer.Value = list.Value(key + QLatin1String("Value"));
            footers.append(footer);
        }
        m_fields.append(footers);
    }
}

void ProcessFooters::Calc(const RecordTable &table)
{
    // Computed into a copy, so that a value that is no number leaves every footer as it was.
    QList<QList<ProcessFooter>> fields = m_fields;
    const int rows = table.ViewRowCount();
    // Fields past either count are skipped, so fields added to the table after Setup get no
    // footers.
    const int fieldCount = std::min(table.FieldCount(), int(fields.size()));

    // Used as a set of the field-name prefixes named by TOTAL_AVG footers.
    QHash<QString, bool> totals; // TOTAL_AVG names
    std::vector<double> numbers;
    for (int f = 0; f < fieldCount; ++f) {
        QList<ProcessFooter> &footers = fields[f];
        bool averaged = false;
        for (const ProcessFooter &footer : footers) {
            averaged = averaged || IsAverage(footer.Kind);
            // Collected even when this field computes no averages, because the name refers to
            // other columns.
            if (footer.Kind.startsWith(kTotalAvg))
                totals.insert(footer.Kind.mid(kTotalAvg.size()), true);
        }
        if (!averaged)
            continue; // a label column with a TEXT footer need not hold numbers
        // With no rows the averages are cleared instead of showing 0; TOTAL_AVG footers are left
        // as they are, since no means are found.
        if (rows == 0) {
            for (ProcessFooter &footer : footers)
                if (IsAverage(footer.Kind))
                    footer.Value.clear();
            continue;
        }
        // The column's numbers are read once; both sums run over them in row order.
        const FieldDef &def = table.Field(f);
        numbers.clear();
        for (int r = 0; r < rows; ++r) {
            const QVariant value = table.ValueAt(r, f);
            // Empty values count neither in n nor in the sum, e.g. 2, empty, 4 gives n = 2 and AVG
            // = 3.
            if (value.isValid())
                numbers.push_back(FieldFloat(def, value));
        }
        double sum = 0;
        for (const double number : numbers)
            sum += number;
        const int n = int(numbers.size());
        double avg = 0, avg1 = 0, errSqr = 0;
        // For values 1, 2, 3: sum 6, n 3, AVG 2, AVG_1 3, squares 2, ERR_SQR sqrt(2)/3 ≈ 0.471.
        if (n > 0) {
            avg = sum / n;
            // With a single value AVG_1 stays 0, so there is no division by zero.
            if (n > 1)
                avg1 = sum / (n - 1);
            double squares = 0;
            for (const double number : numbers) {
                const double d = number - avg;
                squares += d * d;
            }
            errSqr = std::sqrt(squares) / n;
        }
        for (ProcessFooter &footer : footers) {
            if (footer.Kind == QLatin1String("AVG"))
                footer.Value = Formatted(footer, avg);
            else if (footer.Kind == QLatin1String("AVG_1"))
                footer.Value = Formatted(footer, avg1);
            else if (footer.Kind == QLatin1String("ERR_SQR"))
                footer.Value = Formatted(footer, errSqr);
        }
    }

    QHash<QString, double> means;
    for (auto it = totals.cbegin(); it != totals.cend(); ++it) {
        const QString &name = it.key();
        double sum = 0;
        int n = 0;
        // The mean pools every matching value across rows and fields, so a column with more values
        // weighs more: T1 = 1, 3 and T2 = 8 give 12 / 3 = 4.
        for (int r = 0; r < rows; ++r) {
            for (int f = 0; f < table.FieldCount(); ++f) {
                if (!table.Field(f).Name.startsWith(name) || !table.ValueAt(r, f).isValid())
                    continue;
                sum += table.AsFloatAt(r, f);
                ++n;
            }
        }
        // A name with no values gets no entry, so its footers keep their previous text below.
        if (n > 0)
            means.insert(name, sum / n);
    }
    for (int f = 0; f < fieldCount; ++f)
        for (ProcessFooter &footer : fields[f])
            if (footer.Kind.startsWith(kTotalAvg)) {
                const auto mean = means.constFind(footer.Kind.mid(kTotalAvg.size()));
                if (mean != means.cend())
                    footer.Value = Formatted(footer, *mean);
            }
    // Reached only when every value has been read, so a failed read leaves m_fields untouched.
    m_fields = fields;
}
