/*
 * A result list for marks of one kind. Each row keeps its mark's address in the user data of
 * column 0, and its texts are rebuilt from the mark's FillListItem against the current axes. The
 * list never owns its marks, so a row must be removed before its mark is destroyed. ExportLines
 * turns the header and rows into tab-separated lines.
 */
#include "video/MarkListView.h"

#include <QHeaderView>

namespace
{
QStringList columns(MarkKind kind)
{
    // Every kind starts with the same three columns. A point, for example, gets seven in all and
    // an angle four.
    const QStringList common = {QStringLiteral("№"), QStringLiteral("Кадр"), QStringLiteral("Время, с")};
    switch (kind) {
    case MarkKind::Point:
        return common + QStringList{"X", "Y", QStringLiteral("Радиус"), QStringLiteral("Угол")};
    case MarkKind::Line:
        return common + QStringList{"X1", "Y1", "X2", "Y2", QStringLiteral("Длина"), QStringLiteral("Угол")};
    case MarkKind::Angle:
        return common + QStringList{QStringLiteral("Угол")};
    case MarkKind::Circle:
        return common + QStringList{"Xo", "Yo", QStringLiteral("Радиус")};
    }
    // This is reached only for a value outside the enum, which then gets just the common columns.
    return common;
}
} // namespace

MarkListView::MarkListView(MarkKind kind, QWidget *parent) : QTreeWidget(parent), m_kind(kind)
{
    setHeaderLabels(columns(kind));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    // The selection stays as visible when the list has no focus.
    QPalette p = palette();
    // The inactive highlight colours are copied from the active ones.
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
    setStyleSheet(
        QStringLiteral("QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid "
                       "#d0d0d0; }"));
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setDefaultSectionSize(60);
}

bool MarkListView::KindOf(const tGraphicObject &mark, MarkKind &kind)
{
    // The checks run in this order, and the first type that matches decides. Any other type leaves
    // kind unchanged and returns false.
    if (dynamic_cast<const tPoint *>(&mark))
        kind = MarkKind::Point;
    else if (dynamic_cast<const tLine *>(&mark))
        kind = MarkKind::Line;
    else if (dynamic_cast<const tAngle *>(&mark))
        kind = MarkKind::Angle;
    else if (dynamic_cast<const tCircle *>(&mark))
        kind = MarkKind::Circle;
    else
        return false;
    return true;
}

QTreeWidgetItem *MarkListView::AddMark(tGraphicObject *mark, const tAxis *axes)
{
    auto *item = new QTreeWidgetItem(this);
    // Only the address is stored, as an integer. MarkOf turns it back, so the mark must outlive
    // this row.
    item->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(mark)));
    fill(item, axes);
    return item;
}

void MarkListView::fill(QTreeWidgetItem *item, const tAxis *axes)
{
    tGraphicObject *mark = MarkOf(item);
    if (!mark)
        return;
    tListItem row;
    // The row number is the item's position, so a row just added to a list of 3 gets index 3.
    row.Index = indexOfTopLevelItem(item);
    mark->FillListItem(row, axes);
    item->setText(0, row.Caption);
    // Column c shows SubItems[c-1]. Columns past the end of SubItems are blanked, so stale text
    // from an earlier fill does not remain.
    for (int c = 1; c < columnCount(); ++c)
        item->setText(c, c - 1 < row.SubItems.size() ? row.SubItems[c - 1] : QString());
}

void MarkListView::UpdateListView(const tAxis *axes)
{
    // Updates are off while every row is refilled, so the list repaints once at the end.
    setUpdatesEnabled(false);
    for (int i = 0; i < topLevelItemCount(); ++i)
        fill(topLevelItem(i), axes);
    setUpdatesEnabled(true);
}

tGraphicObject *MarkListView::MarkOf(const QTreeWidgetItem *item) const
{
    // A null item gives null. Otherwise the stored integer is turned back into the pointer that
    // AddMark saved.
    return item ? reinterpret_cast<tGraphicObject *>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

QTreeWidgetItem *MarkListView::ItemOf(const tGraphicObject *mark) const
{
    // This is a linear search of the top-level rows, giving the first row whose stored address
    // matches.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (MarkOf(topLevelItem(i)) == mark)
            return topLevelItem(i);
    return nullptr;
}

QStringList MarkListView::ExportLines() const
{
    // An empty list exports nothing, not even the header line.
    if (topLevelItemCount() == 0)
        return {};
    QStringList lines;
    QString header;
    // Every cell, including the last one in a line, is followed by a tab.
    for (int c = 0; c < columnCount(); ++c)
        header += headerItem()->text(c) + QLatin1Char('\t');
    lines << header;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QString line;
        for (int c = 0; c < columnCount(); ++c)
            line += topLevelItem(i)->text(c) + QLatin1Char('\t');
        lines << line;
    }
    return lines;
}
