#pragma once
// A spreadsheet file in the Excel 97 binary form (.xls): one sheet of text and number cells,
// written as a BIFF8 workbook stream inside a compound-document container. It holds what a
// spreadsheet program needs to open it (fonts, cell formats, the sheet's entry and size) and
// nothing more: no formulas, no styles beyond the general and "0.00" number formats.
#include <QByteArray>
#include <QList>
#include <QString>
#include <stdexcept>
#include <vector>

class XlsWorkbookError : public std::runtime_error
{
public:
    explicit XlsWorkbookError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

struct XlsCell {
    enum class Kind { Empty, Text, Integer, Number };
    Kind kind = Kind::Empty;
    QString text;
    double number = 0;
    bool twoDecimals = false; // shown with the "0.00" format

    static XlsCell Text(const QString &text) { return {Kind::Text, text, 0, false}; }
    static XlsCell Integer(int value) { return {Kind::Integer, {}, double(value), false}; }
    static XlsCell Number(double value, bool twoDecimals = false)
    {
        return {Kind::Number, {}, value, twoDecimals};
    }
};

using XlsRow = std::vector<XlsCell>;

class XlsWorkbook
{
public:
    // The file's bytes. Throws XlsWorkbookError when the sheet does not fit the format (more than
    // 65536 rows or 256 columns, or a workbook too large for one container's FAT list).
    static QByteArray Build(const QString &sheetName, const std::vector<XlsRow> &rows);
    // Writes the file; throws XlsWorkbookError with the user's message when it cannot be written.
    static void Save(const QString &fileName, const QString &sheetName, const std::vector<XlsRow> &rows);

    // The workbook stream alone (BIFF8 records), unpadded.
    static QByteArray WorkbookStream(const QString &sheetName, const std::vector<XlsRow> &rows);
    // A compound document with one stream of the given name.
    static QByteArray CompoundDocument(const QString &streamName, QByteArray stream);
};
