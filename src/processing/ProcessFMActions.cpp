// The processing window's table and statistics actions and its exports.
#include "processing/ProcessFM.h"

#include "core/Exceptions.h"
#include "core/Functions.h"
#include "platform/ProgramPath.h"
#include "platform/StringTable.h"
#include "platform/widgets/ExportDialog.h"
#include "platform/widgets/MessageBox.h"
#include "processing/DataExport.h"
#include "processing/DataGrid.h"
#include "processing/ProcessChartPage.h"
#include "processing/ProcessCheckPanel.h"
#include "processing/ProcessTableActions.h"
#include "processing/RecordTable.h"
#include "processing/RecordTableModel.h"
#include "processing/StatAdd.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QTabWidget>
#include <QTableView>

namespace
{

// The dialog is made on the first call only and kept in the caller's pointer, so later calls reuse
// the same dialog object and the program folder is set just once.
QFileDialog *saveDialog(QWidget *parent, QFileDialog *&dialog, const char *name, const QString &filter,
                        const QString &suffix)
{
    if (!dialog) {
        dialog = NewExportDialog(parent, name, filter, suffix);
        dialog->setDirectory(ProgramFolder());
    }
    return dialog;
}

QString askFile(QFileDialog *dialog)
{
    // A cancelled dialog gives an empty name, and value(0) also gives an empty name when nothing
    // was selected; callers treat an empty name as nothing to do.
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return dialog->selectedFiles().value(0);
}

// The grid's shown columns: a title line, then one line per record, tab-separated, each
// value as the grid shows it.
QStringList gridLines(const DataGrid &grid)
{
    const RecordTable &table = *grid.DataSet();
    QStringList lines, titles;
    for (int c = 0; c < grid.ColumnCount(); ++c)
        titles << grid.Model()->headerData(c, Qt::Horizontal).toString();
    lines << titles.join(u'\t');
    for (int r = 0; r < table.ViewRowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.ColumnCount(); ++c) {
            const int field = grid.Column(c).Field;
            // Picture (blob) columns are written as empty cells, so every line keeps as many
            // tab-separated fields as the title line.
            cells << (table.Field(field).Type == FieldType::Blob ? QString() : table.DisplayTextAt(r, field));
        }
        lines << cells.join(u'\t');
    }
    return lines;
}

} // namespace

// Runs a member handler and turns only Exception into an error box; any other exception still goes
// on to the caller.
void TfmProcess::guarded(void (TfmProcess::*handler)())
{
    try {
        (this->*handler)();
    } catch (const Exception &error) {
        ShowError(this, error.message());
    }
}

bool TfmProcess::confirm(const QString &question)
{
    // No is the default button, so pressing Enter on the question declines.
    return ShowMessage(this, question, Caption::Confirmation, QMessageBox::Question,
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void TfmProcess::UpdateActions()
{
    // Dropping and clearing need an open table with at least one record; filling increments needs
    // only an open table that has an "Inc" column.
    const bool table = jvmdTable->Active() && !jvmdTable->IsEmpty();
    acTableDropRecord->setEnabled(table);
    acTableClearTable->setEnabled(table);
    acTableFillIncNew->setEnabled(jvmdTable->Active() && jvmdTable->FieldIndex(QStringLiteral("Inc")) >= 0);
    const bool stat = jvmdStat->Active() && !jvmdStat->IsEmpty();
    acStatDropRecord->setEnabled(stat);
    acStatClearTable->setEnabled(stat);
    for (ProcessChartPage *page : m_chartPages)
        page->UpdateActions();
    // Each update also re-evaluates the save-point action and, while the window is shown,
    // refreshes the stored report picture of the current page.
    updateSavePoint();
    if (isVisible())
        StorePagePicture();
}

void TfmProcess::acTableDropRecordExecute()
{
    const auto ask = [this](const QString &question) { return confirm(question); };
    // DropTableRecord asks through confirm; when it returns false nothing is refreshed.
    if (!DropTableRecord(*jvmdTable, m_settings.Mode, ask))
        return;
    // A deleted row changes the differences of the rows after it.
    if (m_settings.Mode != TableMode::Edit)
        if (TableCompleter *completer = Completer())
            completer->FillProcessTable(&TableForPresentation());
    UpdateActions();
}

void TfmProcess::acTableClearTableExecute()
{
    if (!confirm(ClearTableQuestion()))
        return;
    ClearTableData();
    UpdateActions();
}

void TfmProcess::acStatDropRecordExecute()
{
    if (DropStatRecord(*jvmdStat, [this](const QString &question) { return confirm(question); }))
        UpdateActions();
}

void TfmProcess::acStatClearTableExecute()
{
    if (ClearStat(*jvmdStat, [this](const QString &question) { return confirm(question); }))
        UpdateActions();
}

void TfmProcess::acTableAddStatExecute()
{
    // A pending edit is posted first, so the statistics get the record as stored, with its
    // computed columns.
    jvmdTable->CheckBrowseMode();
    // Check frames take part only while the check panel is shown; otherwise an empty list is
    // passed.
    const QList<StatCheckFrame> frames = pnCheck->Shown() ? pnCheck->StatFrames() : QList<StatCheckFrame>();
    const QString variables =
        SourceVariables() + StatFooterVariables() + TempVariables() + TableFooterVariables();
    const StatAddResult result =
        AddTableToStatistics(*jvmdTable, m_settings.Mode, *jvmdStat, frames, variables);
    if (!result.Added) {
        // The cell the user still has to fill is selected; the refusal is only a beep.
        if (result.Missing.Field >= 0) {
            const int column = dbgeTable->Model()->ColumnOfField(result.Missing.Field);
            if (column >= 0)
                dbgeTable->View()->setCurrentIndex(
                    dbgeTable->Model()->index(jvmdTable->CurrentRow(), column));
        }
        QApplication::beep();
        return;
    }
    // On success the statistics page is brought forward to show the new row.
    pcProcess->setCurrentWidget(tsStat);
    UpdateActions();
}

void TfmProcess::acTableFillIncNewExecute()
{
    const int field = jvmdTable->FieldIndex(QStringLiteral("Inc"));
    if (field < 0)
        return;
    QString text;
    double step = 0;
    // The prompt repeats until the text parses as a number or the user cancels, and it shows the
    // last text again so a mistyped value can be corrected; the decimal separator is normalised
    // before parsing.
    for (;;) {
        bool ok = false;
        text = QInputDialog::getText(this, LoadStr(20005), LoadStr(5008), QLineEdit::Normal, text, &ok);
        if (!ok)
            return;
        if (TryStrToFloatLocal(FixDecimalSeparator(text), step))
            break;
        ShowMessage(this, LoadStr(1010), Caption::Warning, QMessageBox::Warning);
    }
    jvmdTable->CheckBrowseMode();
    const RecordTable::Bookmark bookmark = jvmdTable->GetBookmark();
    // Controls are disabled so the grid does not redraw for every record. SetRecNo is 1-based, and
    // record r+1 gets (r+1)*step: with step 0.5 the records get 0.5, 1.0, 1.5 and so on.
    jvmdTable->DisableControls();
    try {
        for (int r = 0; r < jvmdTable->RecordCount(); ++r) {
            jvmdTable->SetRecNo(r + 1);
            jvmdTable->Edit();
            jvmdTable->SetValue(field, (r + 1) * step);
            jvmdTable->Post();
        }
    } catch (...) {
        jvmdTable->Cancel();
        jvmdTable->GotoBookmark(bookmark);
        jvmdTable->EnableControls();
        throw;
    }
    jvmdTable->GotoBookmark(bookmark);
    jvmdTable->EnableControls();
}

void TfmProcess::ExportGridText(DataGrid *grid)
{
    // Posting first lets an unsaved edit appear in the exported text.
    grid->DataSet()->CheckBrowseMode();
    const QString fileName = askFile(
        saveDialog(this, sdData, "sdData", QStringLiteral("Текстовые файлы (*.txt)"), QStringLiteral("txt")));
    if (!fileName.isEmpty())
        SaveLinesToFile(gridLines(*grid), fileName);
}

void TfmProcess::ExportPicture(QWidget *control)
{
    const QString fileName = askFile(saveDialog(
        this, sdPicture, "sdPicture", QStringLiteral("Графические файлы (*.bmp)"), QStringLiteral("bmp")));
    if (!fileName.isEmpty())
        SaveWidgetPicture(control, fileName);
}

void TfmProcess::acTableExportTableExecute()
{
    ExportGridText(dbgeTable);
}

void TfmProcess::acTableExportPictureExecute()
{
    // The table's picture export grabs the whole page control, whereas the statistics export grabs
    // only its grid.
    ExportPicture(pcProcess);
}

void TfmProcess::acStatExportTableExecute()
{
    ExportGridText(dbgeStat);
}

void TfmProcess::acStatExportPictureExecute()
{
    ExportPicture(dbgeStat);
}
