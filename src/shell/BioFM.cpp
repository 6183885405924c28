/*
 * Window of periodic measurements: a read-only grid over a RecordTable, with toolbar actions to
 * delete a record, clear the table and export the data. Data export writes the rows to an .xls
 * workbook; picture export saves the grid as a BMP. The grid shows the table through SetDataSet.
 * Every reset, inserted row or removed row of the table re-runs UpdateActions, so delete and clear
 * stay enabled only while the open table has rows. Each export action keeps its own save dialog,
 * made on first use and reused afterwards.
 */
#include "shell/BioFM.h"

#include "platform/XlsWorkbook.h"
#include "platform/widgets/MessageBox.h"
#include "processing/DataGrid.h"
#include "processing/RecordTable.h"

#include <QAction>
#include <QFileDialog>
#include <QHeaderView>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

TfmBio::TfmBio(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("fmBio"));
    setWindowTitle(QStringLiteral("Периодические измерения"));
    resize(520, 360);
    jvmdTable = new RecordTable(this);
    dbgeTable = new DataGrid(this);
    dbgeTable->SetDataSet(jvmdTable);
    dbgeTable->SetReadOnly(true);
    dbgeTable->SetAutoFitColWidths(true);
    dbgeTable->SetTitleColor(Qt::blue);
    dbgeTable->View()->setSelectionBehavior(QAbstractItemView::SelectRows);

    // Builds an action owned by the window, whose hint serves as both its tooltip and its
    // status-bar text.
    auto action = [this](const QString &text, const QString &hint) {
        auto *a = new QAction(text, this);
        a->setToolTip(hint);
        a->setStatusTip(hint);
        return a;
    };
    acTableDropRecord =
        action(QStringLiteral("&Удалить запись..."), QStringLiteral("Удалить запись из таблицы данных"));
    acTableClearTable = action(QStringLiteral("&Очистить..."), QStringLiteral("Очистить таблицу данных"));
    acTableExportTable =
        action(QStringLiteral("Экспорт &таблицы"), QStringLiteral("Экспортировать данные в Excel"));
    acTableExportPicture = action(QStringLiteral("Экспорт &изображения"),
                                  QStringLiteral("Экспортировать данные как изображение"));
    connect(acTableDropRecord, &QAction::triggered, this, [this] {
        // Delete is called only when the table has rows; the actions are refreshed in either case.
        if (!jvmdTable->IsEmpty())
            jvmdTable->Delete();
        UpdateActions();
    });
    connect(acTableClearTable, &QAction::triggered, this, [this] {
        // Closing and opening empties the table; the next reading builds the columns anew.
        jvmdTable->Close();
        jvmdTable->Open();
        UpdateActions();
    });
    connect(acTableExportTable, &QAction::triggered, this, [this] {
        const QString file =
            askFile(m_tableDialog, QStringLiteral("Файлы Microsoft Excel (*.xls)"), QStringLiteral("xls"));
        QString error;
        // A cancelled dialog returns an empty name, which skips the export silently. Only a failed
        // export shows its reason.
        if (!file.isEmpty() && !ExportTable(file, error))
            ShowError(this, error);
    });
    connect(acTableExportPicture, &QAction::triggered, this, [this] {
        const QString file =
            askFile(m_pictureDialog, QStringLiteral("Графические файлы (*.bmp)"), QStringLiteral("bmp"));
        // ExportPicture reports no reason, so the message can only name the file.
        if (!file.isEmpty() && !ExportPicture(file))
            ShowError(this, QStringLiteral("Не удается записать файл %1.").arg(file));
    });
    // These three signals keep the delete and clear actions in step with the table, whichever code
    // changes it.
    connect(jvmdTable, &RecordTable::DataSetChanged, this, &TfmBio::UpdateActions);
    connect(jvmdTable, &RecordTable::RowInserted, this, &TfmBio::UpdateActions);
    connect(jvmdTable, &RecordTable::RowRemoved, this, &TfmBio::UpdateActions);

    auto *bar = new QToolBar(this);
    bar->addAction(acTableDropRecord);
    bar->addAction(acTableClearTable);
    bar->addSeparator();
    bar->addAction(acTableExportTable);
    bar->addAction(acTableExportPicture);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(dbgeTable, 1);
    UpdateActions();
}

void TfmBio::UpdateActions()
{
    // Both actions need an open table with at least one row; a closed table counts as having none.
    const bool rows = jvmdTable->Active() && !jvmdTable->IsEmpty();
    acTableDropRecord->setEnabled(rows);
    acTableClearTable->setEnabled(rows);
}

QString TfmBio::askFile(QFileDialog *&dialog, const QString &filter, const QString &suffix)
{
    // The dialog is made on the first export of its kind and then reused, so it keeps the folder
    // and file chosen last. The window owns it.
    if (!dialog) {
        dialog = new QFileDialog(this, QStringLiteral("Экспорт данных"));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setNameFilters({filter, QStringLiteral("Все файлы (*)")});
        dialog->setDefaultSuffix(suffix);
    }
    // Cancelling, or accepting with no file selected, yields an empty string, which the callers
    // take as nothing to do.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return QString();
    return dialog->selectedFiles().first();
}

bool TfmBio::ExportTable(const QString &fileName, QString &error) const
{
    const RecordTable &table = *jvmdTable;
    // The header takes the first row of the sheet.
    if (table.ViewRowCount() + 1 > XlsWorkbook::MaxRows || table.FieldCount() > XlsWorkbook::MaxColumns) {
        // The message offers MaxRows - 1 as the room, because the header takes one sheet row.
        error = QStringLiteral("В таблице %1 строк: в файл Excel помещается не более %2. Файл не записан.")
                    .arg(table.ViewRowCount())
                    .arg(XlsWorkbook::MaxRows - 1);
        return false;
    }
    XlsWorkbook book(QStringLiteral("Данные"));
    // Sheet row 0 holds the fields' display names, and table row r goes to sheet row r + 1.
    for (int field = 0; field < table.FieldCount(); ++field)
        book.SetText(0, field, table.DisplayName(field));
    for (int row = 0; row < table.ViewRowCount(); ++row) {
        for (int field = 0; field < table.FieldCount(); ++field) {
            const QVariant value = table.ValueAt(row, field);
            if (!value.isValid())
                continue;
            // Only date-time fields become date cells. Every other field is written as a number,
            // so a value that does not convert is written as 0.
            if (table.Field(field).Type == FieldType::DateTime)
                book.SetDateTime(row + 1, field, value.toDateTime());
            else
                book.SetNumber(row + 1, field, value.toDouble());
        }
    }
    // A failed write returns false, and the workbook fills error with the reason.
    return book.SaveToFile(fileName, &error);
}

bool TfmBio::ExportPicture(const QString &fileName) const
{
    // Grabs the view as it is shown now: rows scrolled out of sight do not appear in the picture.
    QTableView *view = dbgeTable->View();
    view->viewport()->update();
    return view->grab().save(fileName, "BMP");
}
