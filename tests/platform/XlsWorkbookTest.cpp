// Spreadsheet files read back by an independent reader (Python's xlrd from Debian).
#include "platform/XlsWorkbook.h"
#include "common/TempFileTest.h"

#include <QProcess>

namespace
{

// Every cell of the first sheet as "row,col,type:value" (type 1 text, 2 number), and
// the sheet's name and size first.
QStringList readByXlrd(const QString &fileName)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, xlrd\n"
                                 "b = xlrd.open_workbook(sys.argv[1])\n"
                                 "s = b.sheet_by_index(0)\n"
                                 "print('%s %d %d %d' % (s.name, b.nsheets, s.nrows, s.ncols))\n"
                                 "for r in range(s.nrows):\n"
                                 "  for c in range(s.ncols):\n"
                                 "    x = s.cell(r, c)\n"
                                 "    if x.ctype: print('%d,%d,%d:%r' % (r, c, x.ctype, x.value))\n"),
                  fileName});
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

class XlsWorkbookTest : public TempFileTest
{
};

} // namespace

TEST_F(XlsWorkbookTest, AnotherReaderSeesTheSheetTextsAndNumbers)
{
    std::vector<XlsRow> rows = {
        {XlsCell::Text(QStringLiteral("Число отсчетов")), XlsCell::Text(QStringLiteral("Доля, %"))},
        {XlsCell::Integer(3), XlsCell::Number(75.0, true)},
        {XlsCell::Integer(-1), XlsCell::Number(1.0 / 3.0)},
        {XlsCell(), XlsCell::Integer(1 << 30)}, // an empty cell; an integer beyond the short form
    };
    const QString path = m_dir.filePath(QStringLiteral("t.xls"));
    XlsWorkbook::Save(path, QStringLiteral("Таблица"), rows);
    const QStringList cells = readByXlrd(path);
    EXPECT_EQ(cells,
              (QStringList{"Таблица 1 4 2", "0,0,1:'Число отсчетов'", "0,1,1:'Доля, %'", "1,0,2:3.0",
                           "1,1,2:75.0", "2,0,2:-1.0", "2,1,2:0.3333333333333333", "3,1,2:1073741824.0"}));
}

TEST_F(XlsWorkbookTest, ALargeSheetSpreadsOverSeveralFatSectors)
{
    std::vector<XlsRow> rows;
    for (int i = 0; i < 6000; ++i)
        rows.push_back({XlsCell::Integer(i), XlsCell::Number(i * 0.5)});
    const QByteArray bytes = XlsWorkbook::Build(QStringLiteral("S"), rows);
    EXPECT_GT(bytes.size(), 128 * 512); // more sectors than one FAT sector lists
    const QString path = write(QStringLiteral("big.xls"), bytes);
    const QStringList cells = readByXlrd(path);
    ASSERT_EQ(cells.size(), 1 + 12000);
    EXPECT_EQ(cells.first(), QStringLiteral("S 1 6000 2"));
    EXPECT_EQ(cells.last(), QStringLiteral("5999,1,2:2999.5"));
}

TEST_F(XlsWorkbookTest, AFileThatCannotBeWrittenThrows)
{
    EXPECT_THROW(
        XlsWorkbook::Save(m_dir.filePath(QStringLiteral("no/such/dir/t.xls")), QStringLiteral("S"), {}),
        XlsWorkbookError);
}
