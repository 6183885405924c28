/*
 * Turns the template structs into name=value lines appended to a tNameValueList, with keys built
 * from numbered prefixes such as Chart0_, Field3_ or CheckValues1_. Each Add function only appends
 * and never replaces, so writing the same index twice leaves duplicate names, of which lookups see
 * only the first. Each item's lines come out in a fixed order, and optional struct members produce
 * a line only when set.
 */
#include "catalogue/ProcessTemplateBuilder.h"

namespace tpl
{

namespace
{

void addAxis(tNameValueList &list, const QString &prefix, const Axis &axis)
{
    list.Add(prefix + QStringLiteral("Caption"), axis.caption);
    list.Add(prefix + QStringLiteral("Min"), axis.min);
    list.Add(prefix + QStringLiteral("Max"), axis.max);
    list.Add(prefix + QStringLiteral("AutoMin"), axis.autoMin);
    list.Add(prefix + QStringLiteral("AutoMax"), axis.autoMax);
}

void addOptional(tNameValueList &list, const QString &key, const std::optional<QString> &value)
{
    if (value)
        list.Add(key, *value);
}

} // namespace

Function Linearised(int index, const QString &formula, const QString &invX, const QString &func)
{
    // Only the formula, invX and func differ between these functions; lineType is always "2" and
    // invY always ":Y".
    return {index, formula, QStringLiteral("2"), invX, QStringLiteral(":Y"), func};
}

std::vector<Function> Functions(const QStringList &formulas)
{
    std::vector<Function> functions;
    // Indexes follow list position: Functions({"Y=A·X+B", "Y=A·X"}) gives Function0 and Function1.
    for (int j = 0; j < formulas.size(); ++j)
        functions.push_back({j, formulas[j]});
    return functions;
}

std::vector<Function> Functions(const QStringList &formulas, const std::vector<Function> &more)
{
    std::vector<Function> functions = Functions(formulas);
    // The appended functions keep their own indexes; one that repeats an index from 0 to n-1
    // writes a second line under the same key.
    functions.insert(functions.end(), more.begin(), more.end());
    return functions;
}

Column NumberColumn()
{
    Column column{QStringLiteral("N"), QStringLiteral("Номер"), QStringLiteral("0")};
    column.type = QStringLiteral("Autoinc");
    column.readOnly = true;
    return column;
}

Column Col(const QString &name, const QString &label, const QString &format, std::vector<Footer> footers)
{
    Column column{name, label, format};
    column.footers = std::move(footers);
    return column;
}

Column Hidden(Column column)
{
    column.hidden = true;
    return column;
}

std::vector<Footer> AvgErr(const QString &avgFormat, const QString &errFormat)
{
    return {{QStringLiteral("AVG"), avgFormat}, {QStringLiteral("ERR_SQR"), errFormat}};
}

void AddChart(tNameValueList &process, int index, const Chart &chart)
{
    // For index 0 every key begins with Chart0_, as in Chart0_X_Caption or Chart0_Points_Y.
    const QString prefix = QStringLiteral("Chart%1_").arg(index);
    process.Add(prefix + QStringLiteral("Name"), chart.name);
    addAxis(process, prefix + QStringLiteral("X_"), chart.x);
    addAxis(process, prefix + QStringLiteral("Y_"), chart.y);
    process.Add(prefix + QStringLiteral("Points_X"), chart.pointsX);
    process.Add(prefix + QStringLiteral("Points_Y"), chart.pointsY);
    process.Add(prefix + QStringLiteral("Points_Legend"), chart.legend);
    // Extra lines go after the points and before the function lines; each is only prefixed, so a
    // line without '=' is stored with an empty value.
    for (const QString &line : chart.extra)
        process.Add(prefix + line);
    // FunctionCount is written from the optional alone, not counted from the functions vector, so
    // the two are independent.
    if (chart.functionCount)
        process.Add(prefix + QStringLiteral("FunctionCount"), QString::number(*chart.functionCount));
    for (const Function &function : chart.functions) {
        const QString key = prefix + QStringLiteral("Function%1").arg(function.index);
        process.Add(key, function.formula);
        addOptional(process, key + QStringLiteral("_LineType"), function.lineType);
        addOptional(process, key + QStringLiteral("_InvX"), function.invX);
        addOptional(process, key + QStringLiteral("_InvY"), function.invY);
        addOptional(process, key + QStringLiteral("_Func"), function.func);
    }
    if (chart.defFunction)
        process.Add(prefix + QStringLiteral("DefFunction"), QString::number(*chart.defFunction));
}

void AddColumn(tNameValueList &list, int index, const Column &column)
{
    // Index 2 gives the keys Field2_Name, Field2_Type, Field2_ReadOnly and so on.
    const QString prefix = QStringLiteral("Field%1_").arg(index);
    list.Add(prefix + QStringLiteral("Name"), column.name);
    list.Add(prefix + QStringLiteral("Type"), column.type);
    addOptional(list, prefix + QStringLiteral("DisplayFormat"), column.format);
    list.Add(prefix + QStringLiteral("ReadOnly"),
             column.readOnly ? QStringLiteral("True") : QStringLiteral("False"));
    // A non-empty visibleText is written as it stands and overrides hidden; otherwise hidden
    // chooses between the capitalised False and True.
    QString visible = column.visibleText;
    if (visible.isEmpty())
        visible = column.hidden ? QStringLiteral("False") : QStringLiteral("True");
    list.Add(prefix + QStringLiteral("Visible"), visible);
    addOptional(list, prefix + QStringLiteral("DisplayLabel"), column.label);
    // A column without footers gets no FooterCount line at all.
    if (column.footers.empty())
        return;
    // Footers are numbered by their position in the vector: with AvgErr, Field7_Footer0_ holds AVG
    // and Field7_Footer1_ holds ERR_SQR.
    list.Add(prefix + QStringLiteral("FooterCount"), QString::number(column.footers.size()));
    for (std::size_t j = 0; j < column.footers.size(); ++j) {
        const QString footer = prefix + QStringLiteral("Footer%1_").arg(j);
        list.Add(footer + QStringLiteral("DisplayFormat"), column.footers[j].format);
        list.Add(footer + QStringLiteral("Type"), column.footers[j].type);
    }
}

void AddColumns(tNameValueList &list, const std::vector<Column> &columns)
{
    for (std::size_t i = 0; i < columns.size(); ++i)
        AddColumn(list, int(i), columns[i]);
}

void AddRows(tNameValueList &table, const QStringList &rows)
{
    // Numbering restarts at Data0 on every call, so a second call writes the same keys again.
    for (int k = 0; k < rows.size(); ++k)
        table.Add(QStringLiteral("Data%1").arg(k), rows[k]);
}

void AddCheck(tNameValueList &table, int index, const Check &check)
{
    const QString prefix = QStringLiteral("CheckValues%1_").arg(index);
    table.Add(prefix + QStringLiteral("Caption"), check.caption);
    table.Add(prefix + QStringLiteral("Func"), check.func);
    table.Add(prefix + QStringLiteral("Once"), check.once);
    table.Add(prefix + QStringLiteral("Required"), check.required);
    table.Add(prefix + QStringLiteral("Precision"), check.precision);
}

void AddLinearization(tNameValueList &table, int index, const QString &count,
                      const std::vector<LinearizationChoice> &choices, const QString &def)
{
    const QString prefix = QStringLiteral("_Linearization%1_").arg(index);
    // Count is written as given, not derived from choices, and each choice is keyed by its own
    // index rather than its position.
    table.Add(prefix + QStringLiteral("Count"), count);
    for (const LinearizationChoice &choice : choices) {
        table.Add(prefix + QStringLiteral("%1_Caption").arg(choice.index), choice.caption);
        table.Add(prefix + QStringLiteral("%1_Function").arg(choice.index), choice.function);
    }
    table.Add(prefix + QStringLiteral("Def"), def);
}

void AddLines(tNameValueList &list, const QStringList &lines)
{
    for (const QString &line : lines)
        list.Add(line);
}

std::vector<Column> LowerCaseVisible(std::vector<Column> columns)
{
    // Starts at 1, so column 0 keeps the capitalised default; hidden columns and columns with
    // their own visibleText are left as they are.
    for (std::size_t i = 1; i < columns.size(); ++i) {
        if (!columns[i].hidden && columns[i].visibleText.isEmpty())
            columns[i].visibleText = QStringLiteral("true");
    }
    return columns;
}

} // namespace tpl
