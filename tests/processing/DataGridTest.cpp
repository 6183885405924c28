// The table model and the data grid over a record table: columns for visible fields,
// rows that follow inserts and deletes, edits that go through the table, and footer
// cells that stay under their columns when the grid is resized or scrolled.
#include "processing/DataGrid.h"
#include "platform/NumberFormat.h"
#include "platform/widgets/MessageBox.h"
#include "processing/RecordTable.h"
#include "processing/RecordTableModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>

namespace
{

QStringList g_messages;

QMessageBox::StandardButton recordMessage(const QString &text, const QString &, QMessageBox::Icon,
                                          QMessageBox::StandardButtons)
{
    g_messages << text;
    return QMessageBox::Ok;
}

class DataGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_messages.clear();
        SetMessageBoxHook(recordMessage);
        table.AddField({"t", FieldType::Float});
        table.AddField({"hidden", FieldType::Float});
        table.AddField({"U", FieldType::Float});
        table.SetVisible(1, false);
        table.SetDisplayLabel(2, "U, В");
        table.SetDisplayFormat(2, "0.00");
        table.Open();
        for (int i = 0; i < 3; ++i) {
            table.Append();
            table.SetValue(0, i);
            table.SetValue(2, i * 1.5);
            table.Post();
        }
        grid.SetDataSet(&table);
    }
    void TearDown() override { SetMessageBoxHook(nullptr); }

    RecordTable table;
    DataGrid grid;
};

TEST_F(DataGridTest, ModelShowsVisibleFieldsAndFollowsTheTable)
{
    RecordTableModel &model = *grid.Model();
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "U, В");
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QString("1") + DecimalSeparator() + "50");
    EXPECT_EQ(model.rowCount(), 3);

    table.Append();
    EXPECT_EQ(model.rowCount(), 4); // the record being inserted shows
    table.Cancel();
    EXPECT_EQ(model.rowCount(), 3);
    table.First();
    table.Delete();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "1");
    EXPECT_EQ(table.RecNo(), 1); // the record after the deleted one, in the view too
    EXPECT_EQ(grid.View()->currentIndex().row(), 0);
}

TEST_F(DataGridTest, EditsGoThroughTheTable)
{
    RecordTableModel &model = *grid.Model();
    ASSERT_TRUE(model.setData(model.index(2, 0), "7"));
    EXPECT_EQ(table.State(), DataSetState::Edit);
    EXPECT_EQ(table.RecNo(), 3);
    EXPECT_TRUE(model.submit()); // Enter in the cell editor
    EXPECT_EQ(table.State(), DataSetState::Browse);
    EXPECT_EQ(table.TextAt(2, 0), "7");

    EXPECT_FALSE(model.setData(model.index(0, 0), "seven"));
    EXPECT_EQ(g_messages.size(), 1); // the grid tells the user
    EXPECT_EQ(table.TextAt(0, 0), "0");

    grid.SetReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 0), "5"));

    // Moving to another row in the view posts what was typed.
    grid.SetReadOnly(false);
    ASSERT_TRUE(model.setData(model.index(0, 0), "5"));
    grid.View()->setCurrentIndex(model.index(1, 0));
    EXPECT_EQ(table.State(), DataSetState::Browse);
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_EQ(table.TextAt(0, 0), "5");
}

TEST_F(DataGridTest, FooterCellsStayUnderTheirColumns)
{
    grid.SetFooterRowCount(2);
    grid.Column(1).Footers = {{"AVG", "0.0", "1.5"}};
    grid.FootersChanged();
    grid.resize(300, 200);
    grid.show();
    QApplication::processEvents();

    const auto aligned = [this](const char *when) {
        SCOPED_TRACE(when);
        const QHeaderView *header = grid.View()->horizontalHeader();
        for (int column = 0; column < grid.ColumnCount(); ++column) {
            const QPoint sectionLeft =
                header->viewport()->mapTo(&grid, QPoint(header->sectionViewportPosition(column), 0));
            const QRect cell = grid.FooterCellRect(column, 1);
            EXPECT_EQ(cell.left(), sectionLeft.x());
            EXPECT_EQ(cell.width(), header->sectionSize(column));
            EXPECT_GE(cell.top(), grid.View()->geometry().bottom());
        }
    };
    aligned("initially");
    grid.View()->horizontalHeader()->resizeSection(0, 260);
    QApplication::processEvents();
    aligned("after a column was widened");
    grid.View()->horizontalScrollBar()->setValue(grid.View()->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_GT(grid.View()->horizontalScrollBar()->value(), 0);
    aligned("scrolled");

    // Fitting the columns to the grid's width follows a resize.
    grid.SetAutoFitColWidths(true);
    grid.resize(500, 200);
    QApplication::processEvents();
    aligned("fitted");
    const QHeaderView *header = grid.View()->horizontalHeader();
    EXPECT_EQ(header->sectionSize(0) + header->sectionSize(1), header->viewport()->width());

    // A rebuild of the columns keeps the footers of fields that are still there.
    table.SetVisible(1, true);
    ASSERT_EQ(grid.ColumnCount(), 3);
    EXPECT_EQ(grid.ColumnIndexByFieldName("u"), 2);
    EXPECT_EQ(grid.Column(2).Footers.value(0).Value, "1.5");
    EXPECT_TRUE(grid.Column(1).Footers.isEmpty());
}

} // namespace
