#pragma once
// A data grid over a record table: a table view with centred column titles, the cursor
// of the table kept in step with the view's current row, and a strip of footer rows
// under the columns that follows their widths and the horizontal scrolling. A footer is
// static text; its owner computes and formats the values (see the footers' Kind).
#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>

class QKeyEvent;
class QTableView;
class RecordTable;
class RecordTableModel;

struct GridFooter {
    QString Kind;          // what the owner computes into it, in capitals ("AVG" ...)
    QString DisplayFormat; // number pattern of a computed value
    QString Value;         // the text shown
};

struct GridColumn {
    QString FieldName;
    int Field = -1; // index in the data set
    QList<GridFooter> Footers;
};

class DataGrid : public QWidget
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // The table is not owned; the grid makes a model for it.
    void SetDataSet(RecordTable *table);
    RecordTable *DataSet() const { return m_table; }
    RecordTableModel *Model() const { return m_model; }
    QTableView *View() const { return m_view; }

    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return m_readOnly; }
    // Column widths fill the grid's width and follow it when it is resized.
    void SetAutoFitColWidths(bool fit);
    void SetTitleColor(const QColor &color);
    // Titles are centred; multi-line titles wrap at their column's width, and the title
    // row grows to the tallest of them. Off: one line each, cut at the column's edge.
    void SetMultiTitle(bool multi);
    bool MultiTitle() const { return m_multiTitle; }
    void SetFooterColor(const QColor &color);

    // One column per visible field, in field order; footers survive a rebuild of the
    // columns for fields that keep their name.
    int ColumnCount() const { return int(m_columns.size()); }
    GridColumn &Column(int column) { return m_columns[column]; }
    const GridColumn &Column(int column) const { return m_columns[column]; }
    int ColumnIndexByFieldName(const QString &name) const; // -1 when none; letter case ignored

    int FooterRowCount() const { return m_footerRowCount; }
    void SetFooterRowCount(int count);
    // Shows footer values changed through Column().
    void FootersChanged();
    // Where a footer cell is drawn, in the grid's coordinates (for layout checks).
    QRect FooterCellRect(int column, int footerRow) const;

    // Keys the owner sees before the grid, while no cell editor is open; a handler that
    // returns true has used the key.
    std::function<bool(QKeyEvent *)> KeyPressed, KeyReleased;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class GridFooterStrip;
    void rebuildColumns();
    void viewRowChanged(int row);
    void tableRowChanged(int row);
    void paintFooters(QWidget *strip);
    int footerRowHeight() const;
    void updateStrip();
    void fitTitleHeight();

    RecordTable *m_table = nullptr;
    RecordTableModel *m_model = nullptr;
    QTableView *m_view;
    QWidget *m_strip;
    QList<GridColumn> m_columns;
    int m_footerRowCount = 0;
    bool m_readOnly = false;
    bool m_multiTitle = false;
    bool m_syncing = false;
    bool m_modelChanging = false;
    QColor m_footerColor = QColor(255, 255, 0);
};
