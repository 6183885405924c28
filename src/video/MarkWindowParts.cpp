#include "video/MarkWindowParts.h"

#include "video/MarkListView.h"

#include <QAction>

QAction *MarkWindowAction(QObject *owner, const char *name, const QString &caption, const QString &hint)
{
    auto *a = new QAction(caption, owner);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(hint);
    a->setStatusTip(hint);
    return a;
}

MarkListView *ListOfTool(MarkTool tool, MarkListView *points, MarkListView *lines, MarkListView *angles,
                         MarkListView *circles)
{
    switch (tool) {
    case MarkTool::Point:
        return points;
    case MarkTool::Line:
        return lines;
    case MarkTool::Angle:
        return angles;
    case MarkTool::Circle:
        return circles;
    default:
        return nullptr;
    }
}
