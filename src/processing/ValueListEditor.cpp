/*
 * Shows name/value rows in a two-column table where only the value column can be edited. SetRows
 * rebuilds every item with m_quiet raised, so the itemChanged signals that the rebuild causes are
 * not announced. cellEdited emits ValuesEdited only for value-column changes made outside that
 * rebuild. SetLines and SetValue both end in SetRows. The value column's delegate attaches DotKeys
 * to each editor it creates.
 */
#include "processing/ValueListEditor.h"

#include "catalogue/NameValueList.h"
#include "processing/CalcFieldsNeighbours.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

namespace
{

// The value editor: values are numbers for the formulas, so "." and "," both type the one
// "." a value may hold, and a second one is dropped.
class DotKeys : public QObject
{
public:
    using QObject::QObject;
    // Only key presses on line-edit editors are handled; every other event passes on unchanged.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (!edit || event->type() != QEvent::KeyPress)
            return false;
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (text != QLatin1String(".") && text != QLatin1String(","))
            return false;
        // The key is swallowed whether or not a dot is inserted. For example, typing "," into
        // "2.5" leaves "2.5".
        if (!edit->text().contains(QLatin1Char('.')))
            edit->insert(QStringLiteral("."));
        return true;
    }
};

class ValueDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The filter is parented to the editor, so it is deleted together with it.
        editor->installEventFilter(new DotKeys(editor));
        return editor;
    }
};

} // namespace

ValueListEditor::ValueListEditor(QWidget *parent) : QTableWidget(0, 2, parent)
{
    setHorizontalHeaderLabels({QStringLiteral("Параметр"), QStringLiteral("Значение")});
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    horizontalHeader()->resizeSection(0, 200);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // AllEditTriggers lets typing start an edit at once.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Only the value column gets the dot handling.
    setItemDelegateForColumn(1, new ValueDelegate(this));
    connect(this, &QTableWidget::itemChanged, this, &ValueListEditor::cellEdited);
}

void ValueListEditor::SetLines(const QStringList &lines)
{
    QList<tNamedValue> rows;
    for (const QString &line : lines)
        rows.append({tNameValueList::NameOf(line), tNameValueList::ValueOf(line)});
    SetRows(rows);
}

QList<tNamedValue> ValueListEditor::Rows() const
{
    QList<tNamedValue> rows;
    for (int r = 0; r < rowCount(); ++r)
        rows.append({item(r, 0)->text(), item(r, 1) ? item(r, 1)->text() : QString()});
    return rows;
}

void ValueListEditor::SetRows(const QList<tNamedValue> &rows)
{
    // QScopedValueRollback puts back the previous flag on exit, so a nested call such as SetValue
    // calling SetRows stays quiet throughout.
    const QScopedValueRollback quiet(m_quiet, true);
    setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        auto *name = new QTableWidgetItem(rows[r].key);
        // Names are shown but cannot be edited.
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        setItem(r, 0, name);
        setItem(r, 1, new QTableWidgetItem(rows[r].value));
    }
}

void ValueListEditor::SetValue(const QString &name, const QString &value)
{
    // The whole table is rebuilt from the current rows, so every item is replaced.
    QList<tNamedValue> rows = Rows();
    SetNamedValue(rows, name, value);
    SetRows(rows);
}

void ValueListEditor::cellEdited(QTableWidgetItem *item)
{
    // Name-column changes also fire itemChanged when SetRows calls setItem, but they are never
    // announced.
    if (!m_quiet && item->column() == 1)
        Q_EMIT ValuesEdited();
}
