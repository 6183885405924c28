#pragma once
// The pieces of the variable lists the processing window hands its formulas: entries
// "name=value;" with "." as the decimal point, built from the source-data and
// intermediate-data lists, the footers of the statistics and table grids, the charts'
// coefficient lists and the fields of the current record.
#include "processing/ChartFit.h"
#include "processing/RecordTable.h"

#include <QList>
#include <QString>

// A row of the source-data or intermediate-data list: its key ("R, Ohm") and value text.
struct tNamedValue {
    QString key, value;
};

// A footer of a grid column: the index of the column's field in its data set, the
// footer's index in its column, its value text, display format and type keyword.
struct tFooterValue {
    int field = 0;
    int footer = 0;
    QString text;
    QString displayFormat;
    QString kind; // "TEXT" footers are no numbers
};

// "Source_" + key up to its first "," + "=" + value; nothing while the page is hidden.
QString GetSourceVariables(const QList<tNamedValue> &rows, bool pageShown);
// "Temp_" + key (no prefix in laboratory work 8) + "=" + value.
QString GetTempVariables(const QList<tNamedValue> &rows, int experiment);
// "Stat_Field<i>_Footer<j>=" + the footer number in its display format, for footers
// whose text reads as a number ("." or ",").
QString GetStatFooterVariables(const QList<tFooterValue> &footers);
// "Table_Field<i>_Footer<j>=" + the footer text with "," as ".", for footers not "TEXT".
QString GetTableFooterVariables(const QList<tFooterValue> &footers);
// "Chart<i>_" + line for every line of every chart's coefficient list.
QString GetChartVariables(const QList<QList<tChartCoefficient>> &charts);

// A numeric field's value as the lists take it: in the field's display format when it has
// one (a null value then reads 0), otherwise its plain text (empty for null).
QString GetFieldValueText(const RecordTable &table, int field);

// The current record's numeric fields whose names hold no ":".
struct tRecordListOptions {
    bool keepNull = true;          // null fields give entries too
    bool keepLinearization = true; // fields named "_Linearization..." give entries too
};
QString GetRecordVariables(const RecordTable &table, tRecordListOptions options);
