// The processing window's statistics data-set events and grid keys, and the table grid
// posting its record when the focus leaves it.
//
// A statistics record's formula columns (":" in the name, not reading a measured ":_"
// column) follow the record: they are computed at every post and on Enter or Ctrl+V in the
// grid, and in the editable grid also when the data set changed as a whole and before the
// cursor leaves a record. In the row-select grid (statistics not editable) a column that
// already has a value keeps it.
#include "processing/ProcessFM.h"

#include "core/Exceptions.h"
#include "platform/widgets/MessageBox.h"
#include "processing/CalcFields.h"
#include "processing/CalcFieldsNeighbours.h"
#include "processing/DataGrid.h"
#include "processing/RecordTable.h"
#include "processing/ValueListEditor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>

void TfmProcess::attachStatEvents()
{
    RecordTable &stat = *jvmdStat;
    // The neighbour values of the statistics go into the intermediate list while its page is
    // hidden (the list is then their store only); a shown list is the user's and stays.
    const auto storeNeighbours = [this](RecordTable &s, bool editing) {
        if (m_settings.TempPage)
            return;
        const QScopedValueRollback<bool> busy(m_statBusy, true);
        QList<tNamedValue> rows;
        StoreNeighbourValues(s, editing, false, rows);
        vleTemp->SetRows(rows);
    };
    stat.BeforeInsert = [storeNeighbours](RecordTable &s) {
        storeNeighbours(s, false);
        return true;
    };
    stat.BeforeEdit = [storeNeighbours](RecordTable &s) {
        if (!s.IsEmpty())
            storeNeighbours(s, true);
    };
    stat.BeforePost = [this](RecordTable &) { jvdsStatRecordChanged(); };
    stat.BeforeScroll = [this](RecordTable &) { statRecordRefresh(false); };
    stat.AfterPost = stat.AfterDelete = [this](RecordTable &s) { jvmdStatAfterPostDelete(s); };
    connect(&stat, &RecordTable::DataSetChanged, this, [this] {
        try {
            statRecordRefresh(false);
        } catch (const Exception &error) {
            ShowError(this, error.message());
        }
    });

    dbgeStat->KeyPressed = [this](QKeyEvent *event) { return dbgeStatKeyPress(event); };
    dbgeStat->KeyReleased = [this](QKeyEvent *event) { return dbgeStatKeyUp(event); };
    connect(qApp, &QApplication::focusChanged, this, &TfmProcess::dbgeTableExit, Qt::UniqueConnection);
}

void TfmProcess::jvdsStatRecordChanged()
{
    const QString pieces = SourceVariables() + StatFooterVariables() + TempVariables() + ChartVariables();
    RecordChanged(*jvmdStat, pieces, {}, !m_settings.StatEditable);
}

void TfmProcess::statRecordRefresh(bool always)
{
    RecordTable &stat = *jvmdStat;
    // In the row-select grid the rows come from the adding actions, which compute what they
    // can; a field they left empty waits for a later run of the same experiment (work 13
    // pairs its chart and table-2 values so). Filling it from whatever the charts hold when
    // the cursor passes would pair values of different runs: only the keys do it there.
    if (!always && !m_settings.StatEditable)
        return;
    if (m_statBusy || !stat.Active() || stat.IsEmpty() || stat.CurrentRow() < 0 ||
        stat.State() == DataSetState::Insert)
        return;
    const QScopedValueRollback<bool> busy(m_statBusy, true);
    if (stat.State() == DataSetState::Edit) {
        jvdsStatRecordChanged();
        if (always)
            stat.Post();
        return;
    }
    stat.Edit();
    try {
        jvdsStatRecordChanged();
    } catch (...) {
        stat.Cancel();
        throw;
    }
    // An unchanged record needs no post: its recalculation ran when it was stored.
    if (always || stat.Modified())
        stat.Post();
    else
        stat.Cancel();
}

bool TfmProcess::dbgeStatKeyPress(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    if (!jvmdStat->Active() || jvmdStat->IsEmpty())
        return false;
    try {
        statRecordRefresh(true);
    } catch (const Exception &error) {
        ShowError(this, error.message());
    }
    return true;
}

bool TfmProcess::dbgeStatKeyUp(QKeyEvent *event)
{
    if (event->key() == Qt::Key_V && (event->modifiers() & Qt::ControlModifier) && jvmdStat->Active() &&
        !jvmdStat->IsEmpty()) {
        try {
            statRecordRefresh(true);
        } catch (const Exception &error) {
            ShowError(this, error.message());
        }
    }
    return false;
}

void TfmProcess::dbgeTableExit(QWidget *from, QWidget *to)
{
    postOnGridExit(dbgeTable, from, to);
}

void TfmProcess::postOnGridExit(DataGrid *grid, QWidget *from, QWidget *to)
{
    RecordTable *table = grid ? grid->DataSet() : nullptr;
    if (!table || !from || !to || to->window() != grid->window())
        return;
    const auto inGrid = [grid](QWidget *w) { return w == grid || grid->isAncestorOf(w); };
    if (!inGrid(from) || inGrid(to) || !table->Active())
        return;
    const DataSetState state = table->State();
    // A new record nobody has typed into stays open, as moving to another row would drop it.
    if (state != DataSetState::Edit && !(state == DataSetState::Insert && table->Modified()))
        return;
    try {
        table->Post();
    } catch (const Exception &error) {
        ShowError(this, error.message());
    }
}
