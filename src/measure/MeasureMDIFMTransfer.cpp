// Point transfer from a measurement window to the processing table: the marked point, a
// range of points or a column of points, as the table's mode says.
#include "measure/MeasureMDIFM.h"

#include "core/Exceptions.h"
#include "core/LogFile.h"
#include "measure/MeasureHost.h"
#include "measure/ProcessWindowTable.h"
#include "measure/TableSeries.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYLine.h"
#include "platform/widgets/MessageBox.h"
#include "processing/ProcessExtFM.h"
#include "processing/ProcessFM.h"
#include "processing/ProcessSpringFM.h"
#include "processing/RecordTable.h"

#include <QComboBox>

namespace
{

// The three column lists of one transfer: abscissa, value, amplitude.
struct Lists {
    QStringList T, V, A;
    bool Empty() const { return T.isEmpty() && V.isEmpty() && A.isEmpty(); }
};

bool cellFilled(const RecordTable &table, const QString &field)
{
    const int index = table.FieldIndex(field);
    return index >= 0 && table.CurrentRow() >= 0 && !table.IsNull(index);
}

} // namespace

ProcessTableView *TfmMeasureMDI::ProcessTable() const
{
    MeasureHost *host = MeasureHost::Get();
    TfmProcess *window = host ? host->ProcessWindow() : nullptr;
    if (!window)
        return nullptr;
    auto *self = const_cast<TfmMeasureMDI *>(this);
    if (!self->m_processTable)
        self->m_processTable = std::make_unique<tProcessWindowTable>();
    self->m_processTable->SetWindow(window);
    return m_processTable.get();
}

void TfmMeasureMDI::CollectTableFields(QStringList *fields, const QString &prefix, bool mapToTime)
{
    QString p = prefix;
    p.remove(QLatin1Char('-'));
    const ProcessTableView *table = ProcessTable();
    if (!fields || !table)
        return;
    MeasureHost *host = MeasureHost::Get();
    if (auto *ext = qobject_cast<TfmProcessExt *>(host ? host->ProcessWindow() : nullptr);
        ext && windowTitle().contains(QLatin1String("G347"))) {
        // The gate's times of work 9 go to the window's second table.
        for (int f = 0; f < ext->jvmdTable1->FieldCount(); ++f)
            if (ext->jvmdTable1->Field(f).Name.startsWith(p))
                fields->append(ext->jvmdTable1->Field(f).Name);
        return;
    }
    if (cbChoose->isHidden()) {
        TfmMDI::CollectTableFields(fields, prefix, mapToTime);
        return;
    }
    if (cbChoose->currentIndex() < 0)
        return;
    QString field = cbChoose->currentData().toString();
    const bool time = p.startsWith(QLatin1String("_T_"));
    const bool amplitude = p.startsWith(QLatin1String("_AMP_"));
    if (ModelCode != QLatin1String("R541")) {
        if (time)
            field = QStringLiteral("_T") + field;
        else if (amplitude)
            field = QStringLiteral("_AMP") + field;
    } else if (field.startsWith(QStringLiteral("_") + ModelCode)) {
        if (time && mapToTime)
            field = QStringLiteral("_T") + field;
        else if (amplitude)
            field = QStringLiteral("_AMP") + field;
    } else if (!field.startsWith(p)) {
        return;
    }
    // A column the mapping names but the table lacks is left out.
    for (const QString &name : table->FieldNames())
        if (name.compare(field, Qt::CaseInsensitive) == 0) {
            fields->append(name);
            return;
        }
}

void TfmMeasureMDI::SendPointToTable(TfmMeasureMDI * /*sender*/, LineMarker *lineMarker,
                                     LineMarker *staticMarker, XYLine *line, bool showTable,
                                     LineMarker *hLineMarker, LineMarker *hStaticMarker)
{
    MeasureHost *host = MeasureHost::Get();
    if (host)
        host->ExecuteProcessAction();
    TfmProcess *process = host ? host->ProcessWindow() : nullptr;
    if (!process) {
        // No processing window yet: the point is remembered for the export and a later table.
        if (lineMarker)
            ChosenPoints.push_back(lineMarker->Tag());
        return;
    }
    if (process->GetVisiblePageCount() == 0 || !lineMarker || !line)
        return;
    if (!cbChoose->isHidden() && cbChoose->currentIndex() < 0) {
        ShowMessage(this, QStringLiteral("Выберите ячейку таблицы для датчика."), Caption::Warning,
                    QMessageBox::Warning);
        cbChoose->setFocus();
        return;
    }

    tProcessWindowTable grid(process);
    auto *ext = qobject_cast<TfmProcessExt *>(process);
    auto *spring = qobject_cast<TfmProcessSpring *>(process);
    const bool gateToSecond = ext && windowTitle().contains(QLatin1String("G347"));
    // Work 13 takes an APPEND point with a placed reference marker into its second table.
    const bool springToSecond = spring && process->Mode() == TableMode::Append && staticMarker &&
                                staticMarker->Visible() && staticMarker->Tag() > 0;
    TfmProcessTwoTables *second = gateToSecond     ? static_cast<TfmProcessTwoTables *>(ext)
                                  : springToSecond ? static_cast<TfmProcessTwoTables *>(spring)
                                                   : nullptr;
    // Every lookup of the transfer, the column lists included, sees the second table;
    // the window gets its own table back however the transfer ends.
    struct SecondTableScope {
        tProcessWindowTable *shared;
        ~SecondTableScope()
        {
            if (shared)
                shared->UseSecondTable(nullptr, nullptr);
        }
    } scope{nullptr};
    if (second) {
        grid.UseSecondTable(second->jvmdTable1, second->dbgeTable1);
        ProcessTable();
        scope.shared = m_processTable.get();
        scope.shared->UseSecondTable(second->jvmdTable1, second->dbgeTable1);
    }
    RecordTable &table = second ? *second->jvmdTable1 : *process->jvmdTable;
    if (!table.Active())
        return;
    const QString code = SensorCode;
    const auto collect = [this, &code](const QString &suffix, bool mapToTime, bool amplitude) {
        Lists lists;
        CollectTableFields(&lists.T, QStringLiteral("_T_") + code + suffix, mapToTime);
        CollectTableFields(&lists.V, QStringLiteral("_") + code + suffix, mapToTime);
        if (amplitude)
            CollectTableFields(&lists.A, QStringLiteral("_AMP_") + code + suffix, mapToTime);
        return lists;
    };
    const double origin = staticMarker ? staticMarker->Position() : 0.0;
    const bool hasAmplitude = hLineMarker != nullptr;
    const double a =
        hasAmplitude ? hLineMarker->Position() - (hStaticMarker ? hStaticMarker->Position() : 0.0) : 0.0;
    // A marker beyond the line's points names no point.
    const auto inLine = [line](int k) { return k >= 0 && k < line->Count(); };
    const auto enter = [&](const Lists &lists, int k) {
        EnterGridValue(&grid, lists.T, line->X(k) - origin);
        EnterGridValue(&grid, lists.V, line->Y(k));
        if (hasAmplitude)
            EnterGridValue(&grid, lists.A, a);
    };
    const int first = std::min(lineMarker->Tag(), staticMarker ? staticMarker->Tag() : lineMarker->Tag());
    const int last = std::max(lineMarker->Tag(), staticMarker ? staticMarker->Tag() : lineMarker->Tag());

    // The gate's times of work 9 are appended to the second table whatever the mode (in
    // the other modes its column lists would name no column of the window's own table).
    const int mode = gateToSecond ? int(TableMode::RewriteMulti) : int(process->Mode());
    switch (mode) {
    case TableMode::Edit: {
        const Lists lists = collect(QString(), false, true);
        if (lists.Empty() || !inLine(lineMarker->Tag()))
            break;
        const QString selected = grid.SelectedField();
        table.Edit();
        enter(lists, lineMarker->Tag());
        table.Post();
        if (host->PumpRunning())
            grid.SelectField(selected);
        break;
    }
    case TableMode::Append: {
        if (!inLine(lineMarker->Tag()))
            break;
        try {
            // Only the cells this point fills decide whether the current row is still open:
            // an amplitude column left empty by a point without level markers would
            // otherwise make every later point overwrite that row.
            const Lists lists = collect(QString(), false, hasAmplitude);
            OpenPointRow(table, {&lists.T, &lists.V, &lists.A});
            enter(lists, lineMarker->Tag());
            if (table.State() == DataSetState::Edit || table.State() == DataSetState::Insert)
                table.Post();
        } catch (const Exception &error) {
            // The point did not reach the table: say so instead of losing it unnoticed.
            table.Cancel();
            const QString text = QStringLiteral("Точка не добавлена в таблицу: ") + error.message();
            SetStatusText(text);
            LogToProgramLog(windowTitle() + QStringLiteral(": ") + text);
        }
        break;
    }
    case TableMode::Rewrite:
    case TableMode::RewriteAppend: {
        RunTableSeries(table, [&] {
            bool appendRows = false;
            const int n = line->Tag();
            if (process->Mode() == TableMode::Rewrite && (n == 0 || n == 1)) {
                process->ClearTableData();
                appendRows = true;
            }
            Lists lists;
            if (n != 0) {
                lists = collect(QStringLiteral("_%1").arg(n), true, true);
                if (lists.Empty()) {
                    lists = collect(QString(), false, true);
                    process->ClearTableData();
                    appendRows = true;
                }
            } else {
                lists = collect(QString(), false, true);
            }
            table.First();
            for (int k = first; k <= last && inLine(k); ++k) {
                // Past the last row a range longer than the table goes on in new rows.
                if (appendRows || table.IsEmpty() || table.Eof())
                    table.Append();
                else
                    table.Edit();
                enter(lists, k);
                if (table.State() == DataSetState::Insert)
                    table.Post();
                else
                    table.Next();
            }
            table.CheckBrowseMode();
        });
        break;
    }
    case TableMode::RewriteMulti: {
        if (gateToSecond) {
            const Lists lists = collect(QString(), false, false);
            if (lists.Empty() || !inLine(lineMarker->Tag()))
                break;
            table.Append();
            enter(lists, lineMarker->Tag());
            table.Post();
            break;
        }
        RunTableSeries(table, [&] {
            table.First();
            Lists lists = collect(QString(), true, false);
            // The first column pair whose first cell is empty takes the points.
            for (QStringList *list : {&lists.T, &lists.V})
                while (!list->isEmpty() && cellFilled(table, list->first()))
                    list->removeFirst();
            if (lists.T.isEmpty() && lists.V.isEmpty()) {
                process->ClearTableData();
                lists = collect(QString(), false, false);
                table.First();
            }
            if (table.IsEmpty()) {
                lists.T = lists.T.mid(0, 1);
                lists.V = lists.V.mid(0, 1);
            }
            for (int k = first; k <= last && inLine(k); ++k) {
                const bool append = table.IsEmpty() || table.Eof();
                if (append)
                    table.Append();
                else
                    table.Edit();
                enter(lists, k);
                if (append)
                    table.Post();
                table.Next();
            }
            table.CheckBrowseMode();
        });
        break;
    }
    default:
        break;
    }

    if (showTable) {
        process->ShowTablePage();
        if (second)
            process->pcProcess->setCurrentWidget(second->tsTable2);
    }
}
