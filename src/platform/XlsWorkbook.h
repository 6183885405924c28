#pragma once
// A spreadsheet workbook of one sheet in the BIFF8 form inside a compound document: the
// ".xls" files that spreadsheet programs open. Cells hold numbers, texts or date-times.
// The form holds at most 65,536 rows and 256 columns; a cell beyond them is refused, so a
// file is never written with rows silently missing.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <map>
#include <utility>

class XlsWorkbook
{
public:
    static constexpr int MaxRows = 65536;
    static constexpr int MaxColumns = 256;

    explicit XlsWorkbook(const QString &sheetName = QStringLiteral("Sheet1"));

    // Each returns false, changing nothing, for a cell outside the form's limits.
    bool SetNumber(int row, int column, double value);
    bool SetText(int row, int column, const QString &text);
    // Shown as "dd.mm.yyyy hh:mm:ss"; stored as days since 30.12.1899 like every date cell.
    bool SetDateTime(int row, int column, const QDateTime &value);

    // The whole file.
    QByteArray Save() const;
    // Writes the file through a temporary one; false with the reason in `error`.
    bool SaveToFile(const QString &fileName, QString *error) const;

private:
    enum class Kind { Number, Text, DateTime };
    struct Cell {
        Kind kind = Kind::Number;
        double number = 0;
        QString text;
    };
    QString m_sheetName;
    std::map<std::pair<int, int>, Cell> m_cells; // by row, then column

    bool inside(int row, int column) const;
    // The shared string table and the sheet's records.
    void buildStreams(QByteArray &strings, QByteArray &sheet) const;
};
