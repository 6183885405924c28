/*
 * Tests the workbook writer by saving files and reading them with an independent Python reader,
 * run as a child process. The reader's sheet name, dimensions, cell types and values are compared
 * with what was set. One test fills every row to make a file large enough for the extra
 * allocation-table index. Another checks that cells out of range are refused without changing the
 * saved bytes.
 */
#include "platform/XlsWorkbook.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// What python3-xlrd, an independent reader, finds in a workbook file: the sheet's name and
// size and the listed cells as [type, value]; type 1 text, 2 number, 3 date.
QJsonObject readWithXlrd(const QString &fileName, const QList<QPair<int, int>> &cells)
{
    // The wanted cells reach the script as a JSON list of [row, column] pairs in its second
    // argument.
    QJsonArray wanted;
    for (const auto &cell : cells)
        wanted.append(QJsonArray{cell.first, cell.second});
    // The script turns date cells into ISO text using the workbook's date mode, so the test
    // compares readable times rather than serial numbers.
    const QString script = QStringLiteral(R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
sheet = book.sheet_by_index(0)
cells = []
for row, col in json.loads(sys.argv[2]):
    cell = sheet.cell(row, col)
    value = cell.value
    if cell.ctype == xlrd.XL_CELL_DATE:
        value = xlrd.xldate.xldate_as_datetime(value, book.datemode).isoformat()
    cells.append([cell.ctype, value])
print(json.dumps({"name": sheet.name, "rows": sheet.nrows, "cols": sheet.ncols, "cells": cells}))
)");
    QProcess python;
    // Debian's own interpreter is the one that loads Debian's modules.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), script, fileName, QString::fromUtf8(QJsonDocument(wanted).toJson())});
    // A timeout or a nonzero exit is recorded with the script's error output, and the empty object
    // then makes the later checks fail.
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

} // namespace

TEST(XlsWorkbook, IndependentReaderSeesCellsAndTypes)
{
    if (!QFile::exists(QStringLiteral("/usr/lib/python3/dist-packages/xlrd")))
        GTEST_SKIP() << "python3-xlrd is not installed";
    XlsWorkbook book(QStringLiteral("Данные"));
    ASSERT_TRUE(book.SetText(0, 0, QStringLiteral("Время")));
    ASSERT_TRUE(book.SetText(0, 1, QStringLiteral("U, В")));
    ASSERT_TRUE(book.SetDateTime(1, 0, QDateTime(QDate(2026, 12, 17), QTime(9, 30, 15))));
    ASSERT_TRUE(book.SetNumber(1, 1, -1.25e-3));
    // The repeated text must read back exactly like the header cell.
    ASSERT_TRUE(book.SetText(2, 1, QStringLiteral("Время"))); // shared with the header
    // Longer than one record: the shared strings go on in continuation records.
    const QString longText = QString(5000, QChar(0x0416)) + QStringLiteral("end");
    ASSERT_TRUE(book.SetText(3, 2, longText));
    // The last row and column push the sheet's dimensions to their maxima.
    ASSERT_TRUE(book.SetNumber(XlsWorkbook::MaxRows - 1, XlsWorkbook::MaxColumns - 1, 7));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("book.xls"));
    QString error;
    ASSERT_TRUE(book.SaveToFile(file, &error)) << error.toStdString();
    const QJsonObject read =
        readWithXlrd(file, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 1}, {3, 2}, {65535, 255}});
    EXPECT_EQ(read["name"].toString(), QStringLiteral("Данные"));
    // The reader counts rows and columns up to the last cell used, so they equal the maxima.
    EXPECT_EQ(read["rows"].toInt(), XlsWorkbook::MaxRows);
    EXPECT_EQ(read["cols"].toInt(), XlsWorkbook::MaxColumns);
    const QJsonArray cells = read["cells"].toArray();
    ASSERT_EQ(cells.size(), 7);
    EXPECT_EQ(cells[0].toArray(), (QJsonArray{1, QStringLiteral("Время")}));
    EXPECT_EQ(cells[1].toArray(), (QJsonArray{1, QStringLiteral("U, В")}));
    // Type 3 shows the number was written with a date format, and it reads back to the same
    // second.
    EXPECT_EQ(cells[2].toArray(), (QJsonArray{3, QStringLiteral("2026-12-17T09:30:15")}));
    // A small negative fraction shows the value is stored as a full double, not rounded.
    EXPECT_EQ(cells[3].toArray(), (QJsonArray{2, -1.25e-3}));
    EXPECT_EQ(cells[4].toArray(), (QJsonArray{1, QStringLiteral("Время")}));
    EXPECT_EQ(cells[5].toArray(), (QJsonArray{1, longText}));
    EXPECT_EQ(cells[6].toArray(), (QJsonArray{2, 7}));
}

TEST(XlsWorkbook, LargeSheetNeedsTheTableIndexAndStillReads)
{
    if (!QFile::exists(QStringLiteral("/usr/lib/python3/dist-packages/xlrd")))
        GTEST_SKIP() << "python3-xlrd is not installed";
    // About 8 MB: more allocation-table sectors than the file header can list.
    XlsWorkbook book;
    // This fills 65536 rows by 7 columns with row * 10 + column.
    for (int row = 0; row < XlsWorkbook::MaxRows; ++row)
        for (int column = 0; column < 7; ++column)
            book.SetNumber(row, column, row * 10 + column);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.xls"));
    QString error;
    ASSERT_TRUE(book.SaveToFile(file, &error));
    // The header lists 109 allocation sectors, each covering 128 sectors of 512 bytes, about 7.1
    // MB in all, so a larger file must use the extra index.
    EXPECT_GT(QFile(file).size(), 109 * 128 * 512);
    const QJsonObject read = readWithXlrd(file, {{0, 0}, {40000, 3}, {65535, 6}});
    const QJsonArray cells = read["cells"].toArray();
    ASSERT_EQ(cells.size(), 3);
    // Row 40000, column 3 holds 40000 * 10 + 3 = 400003.
    EXPECT_EQ(cells[1].toArray(), (QJsonArray{2, 400003}));
    // The last row, 65535, at column 6 holds 655356.
    EXPECT_EQ(cells[2].toArray(), (QJsonArray{2, 655356}));
}

TEST(XlsWorkbook, CellsBeyondTheFormAreRefused)
{
    XlsWorkbook book;
    // The bytes of the empty workbook serve as the reference.
    const QByteArray empty = book.Save();
    EXPECT_FALSE(book.SetNumber(XlsWorkbook::MaxRows, 0, 1));
    EXPECT_FALSE(book.SetText(0, XlsWorkbook::MaxColumns, QStringLiteral("x")));
    EXPECT_FALSE(book.SetNumber(-1, 0, 1));
    // An invalid date-time is refused like a cell out of range.
    EXPECT_FALSE(book.SetDateTime(0, 0, QDateTime()));
    // Refused writes leave no trace, so the saved bytes match the empty workbook's.
    EXPECT_EQ(book.Save(), empty);
}
