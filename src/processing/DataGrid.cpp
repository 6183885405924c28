/*
 * Wraps a table view over a RecordTableModel, with a strip of footer rows drawn below it, and
 * keeps the view's current row and the RecordTable's current row in step. SetDataSet builds the
 * model and wires the model, selection and table signals. viewRowChanged moves the table when the
 * user moves in the view, and tableRowChanged moves the view when the table moves; m_syncing stops
 * each from echoing the other. rebuildColumns ties view columns to fields and carries footer
 * values over by field name, and paintFooters draws them aligned with the header sections.
 */
#include "processing/DataGrid.h"

#include "platform/ChildSignals.h"
#include "platform/widgets/MessageBox.h"
#include "processing/RecordTable.h"
#include "processing/RecordTableModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

// The footer rows under the view; the grid draws them so that they line up with the
// view's column sections.
class GridFooterStrip : public QWidget
{
public:
    explicit GridFooterStrip(DataGrid *grid) : QWidget(grid), m_grid(grid) {}

protected:
    // The strip holds no state of its own; the grid paints it from its columns and the view's
    // header geometry.
    void paintEvent(QPaintEvent *) override { m_grid->paintFooters(this); }

private:
    DataGrid *m_grid;
};

// The table view of the grid. Enter in a cell editor hands the text to the model and then
// asks the model to post. Taking the text puts the record into its edit state, whose
// before-edit work may walk the rows and so rebuild the model, which closes every editor:
// the view then no longer knows the one being closed and would skip the post.
class GridView : public QTableView
{
public:
    using QTableView::QTableView;

protected:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        QTableView::closeEditor(editor, hint);
        // Only SubmitModelCache, the hint for Enter, submits here; Tab moves and Escape close the
        // editor without this extra submit.
        if (hint == QAbstractItemDelegate::SubmitModelCache && model())
            model()->submit();
    }
};

DataGrid::DataGrid(QWidget *parent) : QWidget(parent), m_view(new GridView(this))
{
    m_view->setObjectName(QStringLiteral("View"));
    m_strip = new GridFooterStrip(this);
    m_strip->setObjectName(QStringLiteral("Footers"));
    // The strip stays hidden until SetFooterRowCount asks for at least one row.
    m_strip->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_strip);

    QHeaderView *header = m_view->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setHighlightSections(false);
    // Rows are the font height plus 6 pixels, and footer rows use the same height through
    // footerRowHeight.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SetTitleColor(Qt::blue);

    // Resized or moved sections, changed header geometry and horizontal scrolling all shift the
    // columns, so each of them repaints the strip to keep it aligned.
    connect(header, &QHeaderView::sectionResized, this, &DataGrid::updateStrip);
    connect(header, &QHeaderView::sectionResized, this, &DataGrid::fitTitleHeight);
    connect(header, &QHeaderView::sectionMoved, this, &DataGrid::updateStrip);
    connect(header, &QHeaderView::geometriesChanged, this, &DataGrid::updateStrip);
    connect(m_view->verticalHeader(), &QHeaderView::geometriesChanged, this, &DataGrid::updateStrip);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &DataGrid::updateStrip);
    // The filter sees the view's key events before the view handles them.
    m_view->installEventFilter(this);
}

DataGrid::~DataGrid()
{
    // The view's headers and scroll bar still signal while the base destructor hides them.
    DisconnectChildSignals(this);
}

void DataGrid::SetDataSet(RecordTable *table)
{
    // Signals from the old table are cut off, so its CurrentChanged no longer moves the view.
    if (m_table)
        disconnect(m_table, nullptr, this, nullptr);
    m_table = table;
    // Deleting the old model also drops the connections made to it.
    delete m_model;
    m_model = new RecordTableModel(table, this);
    m_model->SetReadOnly(m_readOnly);
    // While rows come and go the view moves its current row on its own; the table's
    // cursor stays the one to follow. The flag goes up before the view (and its
    // selection model) hear of a change, so connected before the model is set, and
    // comes down after them.
    const auto changing = [this] { m_modelChanging = true; };
    const auto changed = [this] {
        m_modelChanging = false;
        // Once rows have settled, the view is moved back to the table's cursor.
        tableRowChanged(m_table->CurrentRow());
    };
    connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, this, changing);
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, changing);
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, changing);
    m_view->setModel(m_model);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, changed);
    // Slots run in connection order, so on reset the columns are rebuilt before the row is synced
    // again and before the title height is refitted.
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::rebuildColumns);
    connect(m_model, &QAbstractItemModel::modelReset, this, changed);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::fitTitleHeight);
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, &DataGrid::fitTitleHeight);
    connect(m_model, &RecordTableModel::EditFailed, this,
            [this](const QString &message) { ShowError(this, message); });
    // The view's selection model exists only after setModel, so this connection has to follow it.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { viewRowChanged(current.row()); });
    connect(table, &RecordTable::CurrentChanged, this, &DataGrid::tableRowChanged);
    // The columns and current row are set up at once for the new model.
    rebuildColumns();
    tableRowChanged(table->CurrentRow());
}

void DataGrid::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (m_model)
        m_model->SetReadOnly(readOnly);
    // Read-only removes every edit trigger. Otherwise a double click, the platform edit key or any
    // typed key opens an editor.
    m_view->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                     : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed);
}

void DataGrid::SetAutoFitColWidths(bool fit)
{
    // Stretch shares the view's width among all columns, while Interactive lets the user drag
    // widths.
    m_view->horizontalHeader()->setSectionResizeMode(fit ? QHeaderView::Stretch : QHeaderView::Interactive);
}

void DataGrid::SetTitleColor(const QColor &color)
{
    QHeaderView *header = m_view->horizontalHeader();
    QPalette palette = header->palette();
    palette.setColor(QPalette::ButtonText, color);
    header->setPalette(palette);
}

void DataGrid::SetMultiTitle(bool multi)
{
    m_multiTitle = multi;
    m_view->horizontalHeader()->setDefaultAlignment(multi ? Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap)
                                                          : Qt::Alignment(Qt::AlignCenter));
    fitTitleHeight();
}

void DataGrid::fitTitleHeight()
{
    QHeaderView *header = m_view->horizontalHeader();
    // Single-line titles, or no model yet, drop the minimum so the header takes its own height.
    if (!m_multiTitle || !m_model) {
        header->setMinimumHeight(0);
        return;
    }
    // The header sizes its row for one line; wrapped titles need the height of their
    // longest wrap at the width each column has now.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QFontMetrics metrics(header->font());
    int height = metrics.height();
    for (int column = 0; column < m_model->columnCount(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const QString title = m_model->headerData(column, Qt::Horizontal).toString();
        // Example: a 100-pixel section with a margin of 4 wraps its title at 92 pixels. The
        // tallest wrapped title, never less than one line, sets the height.
        const int width = std::max(1, header->sectionSize(column) - 2 * margin);
        height = std::max(
            height,
            metrics.boundingRect(QRect(0, 0, width, 1 << 16), Qt::AlignCenter | Qt::TextWordWrap, title)
                .height());
    }
    // A margin goes above and below the text, with 2 pixels more.
    header->setMinimumHeight(height + 2 * margin + 2);
}

void DataGrid::SetFooterColor(const QColor &color)
{
    m_footerColor = color;
    m_strip->update();
}

int DataGrid::ColumnIndexByFieldName(const QString &name) const
{
    // Names match without regard to case. The first match wins, and -1 means none.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DataGrid::SetFooterRowCount(int count)
{
    m_footerRowCount = std::max(0, count);
    // Example: 2 footer rows of height 22 give a 45-pixel strip, with one pixel for the bottom
    // line; zero rows hide the strip.
    m_strip->setFixedHeight(m_footerRowCount * footerRowHeight() + (m_footerRowCount > 0 ? 1 : 0));
    m_strip->setVisible(m_footerRowCount > 0);
    m_strip->update();
}

void DataGrid::FootersChanged()
{
    m_strip->update();
}

void DataGrid::rebuildColumns()
{
    QList<GridColumn> columns;
    // The model ties each view column to a table field, and the field's name is looked up from the
    // table.
    for (int column = 0; column < m_model->columnCount(); ++column) {
        GridColumn entry;
        entry.Field = m_model->FieldOfColumn(column);
        entry.FieldName = m_table->Field(entry.Field).Name;
        // m_columns still holds the old columns here, so footers follow a field by name across a
        // rebuild; a field new to the grid starts without footers.
        const int previous = ColumnIndexByFieldName(entry.FieldName);
        if (previous >= 0)
            entry.Footers = m_columns[previous].Footers;
        columns.append(entry);
    }
    m_columns = columns;
    m_strip->update();
}

void DataGrid::viewRowChanged(int row)
{
    // Returns at once for echoes of tableRowChanged, for moves the view makes while rows are
    // inserted, removed or reset, and for the row the table is already on.
    if (m_syncing || m_modelChanging || !m_table || row < 0 || row == m_table->CurrentRow())
        return;
    m_syncing = true;
    try {
        // Leaving a row posts what was typed into it, as a data grid does.
        m_table->GotoBookmark(m_table->BookmarkAt(row));
    } catch (const Exception &error) {
        // m_syncing is cleared first, so the following tableRowChanged is not turned away and can
        // pull the view back to the row the table stayed on.
        m_syncing = false;
        ShowError(this, error.message());
        tableRowChanged(m_table->CurrentRow());
        return;
    }
    m_syncing = false;
}

void DataGrid::tableRowChanged(int row)
{
    // Rows the model does not have are ignored.
    if (m_syncing || !m_model || row < 0 || row >= m_model->rowCount())
        return;
    m_syncing = true;
    const QModelIndex current = m_view->currentIndex();
    // The current column is kept, so a row change does not move the cell cursor sideways.
    const int column = current.isValid() ? current.column() : 0;
    // This change reaches viewRowChanged through currentRowChanged, which m_syncing turns away.
    m_view->selectionModel()->setCurrentIndex(m_model->index(row, column),
                                              QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Keys reach the view only while no cell editor is open; Enter in an editor posts
    // through the model's submit.
    if (watched == m_view && event->type() == QEvent::KeyPress && KeyPressed &&
        KeyPressed(static_cast<QKeyEvent *>(event)))
        return true;
    if (watched == m_view && event->type() == QEvent::KeyRelease && KeyReleased &&
        KeyReleased(static_cast<QKeyEvent *>(event)))
        return true;
    // Enter in the view itself, with no editor open, posts a record that is in edit or insert
    // state. The key is consumed even when Post fails.
    if (watched == m_view && event->type() == QEvent::KeyPress && m_table) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const DataSetState state = m_table->State();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            (state == DataSetState::Edit || state == DataSetState::Insert)) {
            try {
                m_table->Post();
            } catch (const Exception &error) {
                ShowError(this, error.message());
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int DataGrid::footerRowHeight() const
{
    // Footer rows share the data rows' fixed height.
    return m_view->verticalHeader()->defaultSectionSize();
}

void DataGrid::updateStrip()
{
    m_strip->update();
}

QRect DataGrid::FooterCellRect(int column, int footerRow) const
{
    const QHeaderView *header = m_view->horizontalHeader();
    // This is the viewport's x offset inside the grid. It turns sectionViewportPosition, which is
    // relative to the viewport, into grid coordinates.
    const int origin = m_view->viewport()->mapTo(this, QPoint(0, 0)).x();
    // Example: a viewport at x 30 and a section at viewport position 120 with size 80 give a cell
    // from x 150 to 229.
    return QRect(origin + header->sectionViewportPosition(column),
                 m_strip->y() + footerRow * footerRowHeight(), header->sectionSize(column),
                 footerRowHeight());
}

void DataGrid::paintFooters(QWidget *strip)
{
    QPainter painter(strip);
    const QPalette &palette = strip->palette();
    // The whole strip is filled with the button colour first, so the area beside the columns
    // matches the header.
    painter.fillRect(strip->rect(), palette.button());
    // mapTo reaches ancestors only: through the grid, the strip's parent.
    const QRect viewport(m_view->viewport()->mapTo(this, QPoint(0, 0)) - strip->pos(),
                         m_view->viewport()->size());
    // Clipping to the viewport's span keeps cells scrolled past the left edge from being drawn
    // under the vertical header.
    painter.setClipRect(QRect(viewport.left(), 0, viewport.width(), strip->height()));
    const QHeaderView *header = m_view->horizontalHeader();
    const int height = footerRowHeight();
    const QColor line = palette.color(QPalette::Mid);
    // The loop stops at whichever is shorter, the grid's columns or the header's sections.
    for (int column = 0; column < m_columns.size() && column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        // sectionViewportPosition already includes the horizontal scroll.
        const int x = viewport.left() + header->sectionViewportPosition(column);
        const int width = header->sectionSize(column);
        // Footer text of numeric fields is aligned right, and that of other fields left.
        const bool numeric = m_table && m_table->IsNumeric(m_columns[column].Field);
        for (int row = 0; row < m_footerRowCount; ++row) {
            const QRect cell(x, row * height, width, height);
            painter.fillRect(cell, m_footerColor);
            painter.setPen(line);
            painter.drawLine(cell.topRight(), cell.bottomRight());
            painter.drawLine(cell.bottomLeft(), cell.bottomRight());
            const QList<GridFooter> &footers = m_columns[column].Footers;
            // Rows beyond the column's footer values still get their fill and lines but no text.
            if (row >= footers.size())
                continue;
            painter.setPen(Qt::black);
            painter.drawText(cell.adjusted(3, 0, -3, 0),
                             (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                             footers[row].Value);
        }
    }
}
