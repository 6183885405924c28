#pragma once
// The table of periodic single measurements: one row per reading time ("Номер", "Время"),
// one column per sensor line, with deleting, clearing and export to a spreadsheet file or
// a picture. The main window owns it and fills it.
#include <QWidget>
#include <map>

class DataGrid;
class QAction;
class QFileDialog;
class RecordTable;

class TfmBio : public QWidget
{
    Q_OBJECT
public:
    explicit TfmBio(QWidget *owner);

    int Tag = -4;
    RecordTable *jvmdTable = nullptr;
    DataGrid *dbgeTable = nullptr;
    // The sensor-list index whose reading each sensor column holds, by field index.
    std::map<int, int> ColumnLines;

    QAction *acTableDropRecord = nullptr;
    QAction *acTableClearTable = nullptr;
    QAction *acTableExportTable = nullptr;
    QAction *acTableExportPicture = nullptr;

    // Writes every row as a spreadsheet ("Время" as a date-time cell). False, with the
    // reason in `error`, when the rows do not fit the form or the file cannot be written.
    bool ExportTable(const QString &fileName, QString &error) const;
    bool ExportPicture(const QString &fileName) const;
    void UpdateActions();

private:
    QFileDialog *m_tableDialog = nullptr;
    QFileDialog *m_pictureDialog = nullptr;
    QString askFile(QFileDialog *&dialog, const QString &filter, const QString &suffix);
};
