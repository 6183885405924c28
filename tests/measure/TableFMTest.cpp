// The table dialog: columns named from the header (numbered when a caption repeats),
// rows from the data lines, refused lines, and the footers it sets up and computes.
#include "measure/TableFM.h"
#include "catalogue/NameValueList.h"
#include "platform/NumberFormat.h"
#include "platform/widgets/MessageBox.h"
#include "processing/DataGrid.h"
#include "processing/RecordTable.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Joins a column's footer values with '|'; two empty footers therefore read "|".
QString footers(const DataGrid &grid, int column)
{
    QStringList values;
    for (const GridFooter &footer : grid.Column(column).Footers)
        values << footer.Value;
    return values.join(u'|');
}

// Lines with "." as the separator, read while the program's separator is ".".
class TableFMTest : public ::testing::Test
{
protected:
    // The separator is forced to '.' for the test lines and restored to the system one afterwards,
    // so other tests are not affected.
    void SetUp() override { SetDecimalSeparator(u'.'); }
    void TearDown() override { SetDecimalSeparator(SystemDecimalSeparator()); }
};

TEST_F(TableFMTest, RepeatedCaptionsAreNumbered)
{
    const QList<std::pair<QString, QStringList>> cases = {
        {"t\tU\tt", {"t", "U", "t (1)"}},
        {"time\tt", {"time", "t (1)"}},
        {"t\tt\tt", {"t", "t (1)", "t (2)"}},
        {"x\tU1\tU", {"x", "U1", "U (1)"}},
        {"t\tU\t", {"t", "U"}}, // a tab at the end starts no column
        {"", {}},
        // Field names ignore letter case, and a number already taken is passed over, so
        // such headers still open.
        {"t\tT", {"t", "T (1)"}},
        {"t (1)\tt", {"t (1)", "t (2)"}},
    };
    for (const auto &[header, names] : cases) {
        SCOPED_TRACE(header.toStdString());
        EXPECT_EQ(TfmTable::FieldNames(header), names);
    }
}

TEST_F(TableFMTest, RowsComeFromTheLines)
{
    // The header has a repeated "t", followed by four data lines. A missing or empty piece leaves
    // its cell null, and the empty last line still makes a fourth record. The cursor is expected
    // on record 1 and the grid is read-only.
    TfmTable form(nullptr, {"t\tU\tt", "0\t1.5\t2", "1\t\t3", "2", ""});
    EXPECT_EQ(form.windowTitle(), "Таблица");
    EXPECT_EQ(form.bbCancel->text(), "Очистка");
    RecordTable &data = *form.mteData;
    ASSERT_EQ(data.FieldCount(), 3);
    EXPECT_EQ(data.Field(2).Name, "t (1)");
    EXPECT_EQ(data.RecordCount(), 4);
    EXPECT_EQ(data.AsFloatAt(0, 1), 1.5);
    EXPECT_TRUE(data.ValueAt(1, 1).isNull()); // an empty piece leaves the cell empty
    EXPECT_EQ(data.AsFloatAt(1, 2), 3.0);
    EXPECT_TRUE(data.ValueAt(2, 1).isNull());
    EXPECT_EQ(data.RecNo(), 1);
    EXPECT_FALSE(form.DBGridEh1->View()->model()->flags(form.DBGridEh1->View()->model()->index(0, 0)) &
                 Qt::ItemIsEditable);

    // The button labelled as clearing closes the dialog as Rejected.
    form.bbCancel->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(TableFMTest, BadLinesKeepTheDialogClosedWithAClearMessage)
{
    const QList<std::pair<QStringList, QString>> cases = {
        {{"t\tU", "1\t2", "1\t2\t3"}, "Строка 3 таблицы содержит больше значений, чем столбцов (2)."},
        {{"t\tU", "1\tabc"}, "Строка 2 таблицы, столбец \"U\": 'abc' не является числом."},
    };
    for (const auto &[lines, message] : cases) {
        SCOPED_TRACE(message.toStdString());
        // Bad lines throw from the constructor, so no dialog exists to show.
        try {
            TfmTable form(nullptr, lines);
            ADD_FAILURE() << "the dialog was built";
        } catch (const Exception &error) {
            EXPECT_EQ(error.message(), message);
        }
    }
}

TEST_F(TableFMTest, FootersShowLabelsMeansAndSpreads)
{
    TfmTable form(nullptr, {"N\tU\tI", "1\t1\t5", "2\t2\t", "3\t3\t", "4\t\t"});
    // Footer types are matched in any letter case. Column 0 gets two fixed text labels, and
    // columns 1 and 2 get a mean and a spread, the latter without display formats.
    const tNameValueList settings{"FooterRowCount=2",
                                  "Field0_FooterCount=2",
                                  "Field0_Footer0_Type=Среднее",
                                  "Field0_Footer1_Type=СКО",
                                  "Field1_FooterCount=2",
                                  "Field1_Footer0_Type=avg",
                                  "Field1_Footer0_DisplayFormat=0.0",
                                  "Field1_Footer1_Type=Err_Sqr",
                                  "Field1_Footer1_DisplayFormat=0.0000",
                                  "Field2_FooterCount=2",
                                  "Field2_Footer0_Type=AVG",
                                  "Field2_Footer1_Type=ERR_SQR"};
    form.SetupFooters(form.DBGridEh1, settings);
    EXPECT_EQ(form.DBGridEh1->FooterRowCount(), 2);
    EXPECT_EQ(form.DBGridEh1->Column(1).Footers.value(0).Kind, "AVG");
    // The cursor is moved to the last record so the check below can show that computing footers
    // leaves it in place.
    form.mteData->Last();
    form.UpdateFooters(form.DBGridEh1, form.mteData);

    EXPECT_EQ(footers(*form.DBGridEh1, 0), "Среднее|СКО"); // fixed labels
    // 1, 2, 3 and an empty cell: the mean 2, the root of the squares over n, sqrt(2)/3.
    EXPECT_EQ(footers(*form.DBGridEh1, 1), "2.0|" + FormatFloat("0.0000", std::sqrt(2.0) / 3));
    EXPECT_EQ(footers(*form.DBGridEh1, 1), "2.0|0.4714");
    // With a single value the mean is 5 and the spread is 0, printed without a format.
    EXPECT_EQ(footers(*form.DBGridEh1, 2), "5|0"); // one value, no display format
    EXPECT_EQ(form.mteData->RecNo(), 4);           // the cursor stayed

    // With the rows gone, the computed footers empty and the labels stay.
    while (!form.mteData->IsEmpty())
        form.mteData->Delete();
    form.UpdateFooters(form.DBGridEh1, form.mteData);
    EXPECT_EQ(footers(*form.DBGridEh1, 0), "Среднее|СКО");
    EXPECT_EQ(footers(*form.DBGridEh1, 1), "|");
}

TEST_F(TableFMTest, ColumnWithNoValuesShowsZero)
{
    // Column U has no values at all. The mean still prints through its format as 0.00 and the
    // spread as 0.
    TfmTable form(nullptr, {"t\tU", "1\t", "2\t"});
    form.SetupFooters(form.DBGridEh1, {"FooterRowCount=1", "Field1_FooterCount=2", "Field1_Footer0_Type=AVG",
                                       "Field1_Footer0_DisplayFormat=0.00", "Field1_Footer1_Type=ERR_SQR"});
    form.UpdateFooters(form.DBGridEh1, form.mteData);
    EXPECT_EQ(footers(*form.DBGridEh1, 1), "0.00|0");
}

// The hook records each message box as "caption: text" instead of showing it.
QStringList g_messages;

QMessageBox::StandardButton recordMessage(const QString &text, const QString &caption, QMessageBox::Icon icon,
                                          QMessageBox::StandardButtons)
{
    // Returning Ok lets the caller go on as if the user had dismissed a critical box.
    EXPECT_EQ(icon, QMessageBox::Critical);
    g_messages << caption + ": " + text;
    return QMessageBox::Ok;
}

TEST_F(TableFMTest, ShowTableTellsWhyItCannotShow)
{
    g_messages.clear();
    SetMessageBoxHook(recordMessage);
    // A header with one column and a two-value line is refused. ShowTable reports the error
    // through a message box and returns -1. The hook is removed at once so later tests are not
    // affected.
    EXPECT_EQ(TfmTable::ShowTable(nullptr, {"t", "1\t2"}, "Таблица X", {}), -1);
    SetMessageBoxHook(nullptr);
    EXPECT_EQ(g_messages,
              QStringList{"Ошибка: Строка 2 таблицы содержит больше значений, чем столбцов (1)."});

    // Shown modally with its caption and footers; the close box ends it with Cancel.
    QString caption;
    QString footer;
    // The zero-delay timer fires inside the modal loop. It reads the caption and the first footer,
    // the mean of 1 and 3 (2), then closes the dialog, which makes ShowTable return Rejected.
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TfmTable *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        caption = form->windowTitle();
        footer = form->DBGridEh1->Column(0).Footers.value(0).Value;
        form->close();
    });
    EXPECT_EQ(TfmTable::ShowTable(nullptr, {"t", "1", "3"}, "Таблица X",
                                  {"FooterRowCount=1", "Field0_FooterCount=1", "Field0_Footer0_Type=AVG"}),
              QDialog::Rejected);
    EXPECT_EQ(caption, "Таблица X");
    EXPECT_EQ(footer, "2");
}

// The dialog as the user sees it: written to the test build folder, and its footer
// cells are drawn in yellow under their columns.
TEST_F(TableFMTest, Screenshot)
{
    // Every third row, starting with row 0, leaves the current column empty, so its footers are
    // computed over fewer values.
    QStringList lines{"t, с\tU, В\tI, мА"};
    for (int i = 0; i < 12; ++i)
        lines << QStringLiteral("%1\t%2\t%3")
                     .arg(i * 0.5)
                     .arg(1.2 + i * 0.25)
                     .arg(i % 3 ? QString::number(i * 2) : "");
    TfmTable form(nullptr, lines);
    form.setWindowTitle("Таблица D377 : датчик напряжения");
    form.SetupFooters(form.DBGridEh1,
                      {"FooterRowCount=2", "Field0_FooterCount=2", "Field0_Footer0_Type=Среднее",
                       "Field0_Footer1_Type=СКО", "Field1_FooterCount=2", "Field1_Footer0_Type=AVG",
                       "Field1_Footer0_DisplayFormat=0.00", "Field1_Footer1_Type=ERR_SQR",
                       "Field1_Footer1_DisplayFormat=0.000", "Field2_FooterCount=2",
                       "Field2_Footer0_Type=AVG", "Field2_Footer0_DisplayFormat=0.0",
                       "Field2_Footer1_Type=ERR_SQR", "Field2_Footer1_DisplayFormat=0.000"});
    form.UpdateFooters(form.DBGridEh1, form.mteData);
    form.show();
    QApplication::processEvents();
    const QImage picture = form.grab().toImage();
    ASSERT_TRUE(picture.save(VELTRIN_TEST_BIN_DIR "/table_dialog.png"));
    for (int column = 0; column < 3; ++column) {
        // Each column's second footer cell is sampled 2 pixels inside its corner, clear of the
        // grid lines, in the grabbed image.
        const QRect cell = form.DBGridEh1->FooterCellRect(column, 1);
        const QPoint inside = form.DBGridEh1->mapTo(&form, cell.topLeft() + QPoint(2, 2));
        EXPECT_EQ(picture.pixelColor(inside), QColor(255, 255, 0)) << "column " << column;
    }
}

} // namespace
