#pragma once
// The table dialog: a window's export lines (tab-separated, the first line holding the
// column captions) shown read-only in a grid with footer rows of fixed labels, means and
// spreads. The main window's data table uses it too.
#include <QDialog>
#include <QStringList>

class DataGrid;
class QPushButton;
class RecordTable;
class tNameValueList;

class TfmTable : public QDialog
{
    Q_OBJECT
public:
    // Builds the table from the lines. A line with more pieces than there are columns,
    // or a piece that is no number, throws Exception with the user's message; the
    // caller shows it and the dialog is not shown.
    TfmTable(QWidget *owner, const QStringList &lines);

    // The whole showing for a window's action: builds the dialog with the caption, sets
    // up and computes the footers when settings are given, and shows it modally. Returns
    // QDialog::Accepted or Rejected ("Очистка", Escape, the close box), or -1 when the
    // lines could not be shown, after telling the user why.
    static int ShowTable(QWidget *owner, const QStringList &lines, const QString &caption,
                         const tNameValueList &footerSettings);

    RecordTable *mteData;
    DataGrid *DBGridEh1;
    QPushButton *bbOk;
    QPushButton *bbCancel; // "Очистка": ends the dialog with Cancel

    // The grid's footers from name=value settings: "FooterRowCount",
    // "Field<i>_FooterCount", "Field<i>_Footer<j>_DisplayFormat" and "..._Type". A footer
    // shows its type text; the types AVG and ERR_SQR (any letter case) are computed by
    // UpdateFooters.
    static void SetupFooters(DataGrid *grid, const tNameValueList &settings);
    // Over the non-empty values of each column: AVG the mean, ERR_SQR the root of the sum
    // of squared deviations divided by their count, in the footer's display format; both
    // empty when the data set has no rows. The data set's cursor stays where it is.
    static void UpdateFooters(DataGrid *grid, const RecordTable *dataSet);

    // Column names for a header line: a caption that an earlier name already contains
    // is numbered, "t", "U", "t" giving "t", "U", "t (1)".
    static QStringList FieldNames(QString header);

private:
    void build(const QStringList &lines);
};
