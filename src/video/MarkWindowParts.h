#pragma once
// Pieces the two mark-measuring windows (camera and still picture) build alike.
#include "video/MarkEditor.h"

#include <QString>
#include <functional>

class MarkListView;
class MarkPicture;
class QAction;
class QActionGroup;
class QColor;
class QObject;
class QTabWidget;
class QTimer;
class QWidget;
class tAxis;
enum class MarkKind;

// An action of a window's tool bar or menu, its hint shown as tool tip and status tip.
QAction *MarkWindowAction(QObject *owner, const char *name, const QString &caption, const QString &hint);

// The actions of the drawing tools that add marks, made in this order.
void NewMarkFigureActions(QObject *owner, QAction *&point, QAction *&line, QAction *&angle, QAction *&circle,
                          QAction *&axis);

// The editor follows the mouse on the picture: a press takes the mark under it while `move`
// is checked, a move drags it (unless `frozen` says the picture is not to be edited now) and
// starts `refresh`, whose ticks run `refreshLists` until the drag has ended; a release ends
// the drag. `repaint` after a press and a move.
void FollowMarkDrags(QObject *owner, MarkPicture *picture, MarkEditor &editor, QAction *move, QTimer &refresh,
                     const std::function<bool()> &frozen, const std::function<void()> &repaint,
                     const std::function<void()> &refreshLists);

// The result list a drawing tool fills; null for the tools whose marks are not listed.
MarkListView *ListOfTool(MarkTool tool, MarkListView *points, MarkListView *lines, MarkListView *angles,
                         MarkListView *circles);

// The result list of a kind of mark; null for a kind no list shows.
MarkListView *ListOfKind(MarkKind kind, MarkListView *points, MarkListView *lines, MarkListView *angles,
                         MarkListView *circles);

// Asks the length of the scale segment and sets it on the axes. False when the user cancelled or the
// text was refused (the reason shown), so the lists need no refresh.
bool AskScaleLength(QWidget *owner, tAxis &axes);

// Asks, then removes the mark selected in the list from the editor and from the list.
// False when nothing was selected or the user said no.
bool DeleteSelectedMark(QWidget *owner, MarkListView *list, MarkEditor &editor);

// The drawing-tool actions as one exclusive group with "move" checked: triggering one checks
// it and hands its tool to `choose`.
QActionGroup *GroupMarkTools(QObject *owner, QAction *move, QAction *point, QAction *line, QAction *angle,
                             QAction *circle, QAction *axis, const std::function<void(MarkTool)> &choose);

// Asks the colour of the marks, starting from `colour`; false when the user cancelled.
bool AskMarkColor(QWidget *owner, QColor &colour);

// The list on page `page` of the result pages loses its selection (the page is being left).
void ClearPageSelection(QTabWidget *pages, int page);
