#pragma once
// A result list of one kind of mark: a read-only report list whose rows carry their marks
// and show what the marks fill in (number, frame, time, values). Its export is a text of
// tab-ended fields.
#include "video/Graphicobjects.h"

#include <QTreeWidget>

enum class MarkKind { Point, Line, Angle, Circle };

class MarkListView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit MarkListView(MarkKind kind, QWidget *parent = nullptr);

    MarkKind Kind() const { return m_kind; }
    // The list a mark belongs in; false for the axes.
    static bool KindOf(const tGraphicObject &mark, MarkKind &kind);

    // Adds a row for the mark, filled with the axes (may be null).
    QTreeWidgetItem *AddMark(tGraphicObject *mark, const tAxis *axes);
    // Fills every row again from its mark.
    void UpdateListView(const tAxis *axes);
    tGraphicObject *MarkOf(const QTreeWidgetItem *item) const;
    QTreeWidgetItem *ItemOf(const tGraphicObject *mark) const;

    // The lines of the export: every column caption followed by a TAB, then for each row
    // its caption and each sub-item, each followed by a TAB. Empty for an empty list.
    QStringList ExportLines() const;

private:
    void fill(QTreeWidgetItem *item, const tAxis *axes);

    MarkKind m_kind;
};
