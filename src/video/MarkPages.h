#pragma once
// The result pages of the two mark-measuring windows (camera and still picture): the lists
// of points, segments, angles and circles on the pages of a tab widget, kept in step with
// the window's mark editor. A page that is left loses its selection.
#include "video/MarkEditor.h"

#include <functional>

class MarkListView;
class QObject;
class QTabWidget;
class QWidget;
class tGraphicObject;
enum class MarkKind;

class MarkPages
{
public:
    explicit MarkPages(MarkEditor &editor) : m_editor(editor) {}

    // The four lists, made and placed on `pages` in this order.
    void Build(QTabWidget *pages, MarkListView *&points, MarkListView *&lines, MarkListView *&angles,
               MarkListView *&circles);
    // From now on, another page shown clears the selection of the one left, then runs `shown`
    // (for as long as `owner` lives).
    void FollowPages(QObject *owner, const std::function<void()> &shown);

    // The list of a kind of mark; null for a kind no list shows.
    MarkListView *OfKind(MarkKind kind) const;
    // The list on the page shown.
    MarkListView *Active() const;
    // Every row of every list against the editor's axes.
    void RefreshAll();
    // The editor's drawing tool, with the page of the list it fills.
    void ChooseTool(MarkTool tool);
    // A new mark as a row of its list; false for a mark no list shows (the axes).
    bool AddMark(tGraphicObject *mark);
    // Asks the length of the scale segment; the lists follow a length that was set.
    void AskScaleLength(QWidget *owner);
    // Asks, then removes the mark selected on the page shown; false when nothing was removed.
    bool DeleteSelected(QWidget *owner);

private:
    MarkEditor &m_editor;
    QTabWidget *m_pages = nullptr;
    MarkListView *m_points = nullptr;
    MarkListView *m_lines = nullptr;
    MarkListView *m_angles = nullptr;
    MarkListView *m_circles = nullptr;
    int m_shown = 0; // the page shown, whose selection goes when another one is shown
};
