#pragma once
// Pieces the two mark-measuring windows (camera and still picture) build alike.
#include "video/MarkEditor.h"

#include <QString>

class MarkListView;
class QAction;
class QObject;

// An action of a window's tool bar or menu, its hint shown as tool tip and status tip.
QAction *MarkWindowAction(QObject *owner, const char *name, const QString &caption, const QString &hint);

// The result list a drawing tool fills; null for the tools whose marks are not listed.
MarkListView *ListOfTool(MarkTool tool, MarkListView *points, MarkListView *lines, MarkListView *angles,
                         MarkListView *circles);
