#pragma once
// Expands the compact description of a processing template (charts, table columns,
// checks, fixed rows, linearisations) into the name=value lines that the processing
// window reads. The built-in works are written with it, so each work's data reads as a
// short table instead of hundreds of literal lines.
#include "catalogue/NameValueList.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tpl
{

struct Axis {
    QString caption;
    QString min;
    QString max;
    QString autoMin = QStringLiteral("false");
    QString autoMax = QStringLiteral("true");
};

// One fit function of a chart: Chart<i>_Function<j> and, where given, the lines of its
// linearisation right after it.
struct Function {
    int index;
    QString formula;
    std::optional<QString> lineType = {};
    std::optional<QString> invX = {};
    std::optional<QString> invY = {};
    std::optional<QString> func = {};
};

// Pattern for the inverse-power fits: "Y=A/X" and the like are drawn as lines of type 2
// through a linearisation of X.
Function Linearised(int index, const QString &formula, const QString &invX, const QString &func);

// Fit functions numbered from 0 in the given order, without linearisation lines.
std::vector<Function> Functions(const QStringList &formulas);
// The same, followed by further functions (numbered by themselves).
std::vector<Function> Functions(const QStringList &formulas, const std::vector<Function> &more);

struct Chart {
    QString name;
    Axis x;
    Axis y;
    QString pointsX;
    QString pointsY;
    QString legend = QStringLiteral("Данные");
    // Further chart lines, given by the part of the key after "Chart<i>_"
    // ("UseMarker=1" becomes "Chart1_UseMarker=1"); they follow the points.
    QStringList extra = {};
    std::optional<int> functionCount = {}; // missing: no function lines at all
    std::vector<Function> functions = {};
    std::optional<int> defFunction = {};
};

struct Footer {
    QString type; // "AVG" or "ERR_SQR"
    QString format;
};

struct Column {
    QString name;
    std::optional<QString> label = {};
    std::optional<QString> format = {};
    QString type = QStringLiteral("Float");
    bool readOnly = false;
    bool hidden = false;
    std::vector<Footer> footers = {};
    QString visibleText = {}; // empty: "True", or "False" for a hidden column
};

// The number column: "N", Autoinc, "0", read-only, visible, label "Номер".
Column NumberColumn();
// A Float column that the user may edit.
Column Col(const QString &name, const QString &label, const QString &format,
           std::vector<Footer> footers = {});
Column Hidden(Column column);
// The footers of a column averaged over its rows: the mean and its error.
std::vector<Footer> AvgErr(const QString &avgFormat, const QString &errFormat);

struct Check {
    QString caption;
    QString func;
    QString once;
    QString required;
    QString precision;
};

struct LinearizationChoice {
    int index;
    QString caption;
    QString function;
};

void AddChart(tNameValueList &process, int index, const Chart &chart);
// Columns numbered from 0 in the given order.
void AddColumns(tNameValueList &list, const std::vector<Column> &columns);
void AddColumn(tNameValueList &list, int index, const Column &column);
void AddRows(tNameValueList &table, const QStringList &rows); // Data0, Data1, ...
void AddCheck(tNameValueList &table, int index, const Check &check);
void AddLinearization(tNameValueList &table, int index, const QString &count,
                      const std::vector<LinearizationChoice> &choices, const QString &def);
void AddLines(tNameValueList &list, const QStringList &lines);

// Writes every visible column after the first with the flag text "true".
std::vector<Column> LowerCaseVisible(std::vector<Column> columns);

} // namespace tpl
