/*
 * Keeps the four result lists of a mark window in step with its MarkEditor. Build makes the lists
 * and puts them on the tab pages. FollowPages clears the selection of a page when it is left. The
 * other methods send editor changes to the list of the matching kind. Build must run first,
 * because the other methods use the tab and list pointers it sets.
 */
#include "video/MarkPages.h"

#include "video/MarkListView.h"
#include "video/MarkWindowParts.h"

#include <QTabWidget>

void MarkPages::Build(QTabWidget *pages, MarkListView *&points, MarkListView *&lines, MarkListView *&angles,
                      MarkListView *&circles)
{
    m_pages = pages;
    // The lists are made without a parent; addTab reparents each one to the tab widget, which then
    // owns it.
    m_points = points = new MarkListView(MarkKind::Point);
    m_lines = lines = new MarkListView(MarkKind::Line);
    m_angles = angles = new MarkListView(MarkKind::Angle);
    m_circles = circles = new MarkListView(MarkKind::Circle);
    points->setObjectName(QStringLiteral("lvPoints"));
    lines->setObjectName(QStringLiteral("lvLines"));
    angles->setObjectName(QStringLiteral("lvAngles"));
    circles->setObjectName(QStringLiteral("lvCircle"));
    pages->addTab(points, QStringLiteral("&Точки"));
    pages->addTab(lines, QStringLiteral("&Отрезки"));
    pages->addTab(angles, QStringLiteral("&Углы"));
    pages->addTab(circles, QStringLiteral("О&кружности"));
}

void MarkPages::FollowPages(QObject *owner, const std::function<void()> &shown)
{
    // When the signal arrives, m_shown still holds the page being left, so that page is cleared
    // before it is overwritten. For example, going from page 0 to page 2 clears page 0's list and
    // then records 2.
    QObject::connect(m_pages, &QTabWidget::currentChanged, owner, [this, shown](int index) {
        ClearPageSelection(m_pages, m_shown);
        m_shown = index;
        shown();
    });
}

MarkListView *MarkPages::OfKind(MarkKind kind) const
{
    return ListOfKind(kind, m_points, m_lines, m_angles, m_circles);
}

MarkListView *MarkPages::Active() const
{
    return qobject_cast<MarkListView *>(m_pages->currentWidget());
}

void MarkPages::RefreshAll()
{
    for (MarkListView *list : {m_points, m_lines, m_angles, m_circles})
        list->UpdateListView(m_editor.Axes());
}

void MarkPages::ChooseTool(MarkTool tool)
{
    m_editor.ChooseTool(tool);
    // Changing the current widget fires currentChanged, so the page being left also loses its
    // selection. Move and axes have no list, so they leave the page as it is.
    if (MarkListView *list = ListOfTool(tool, m_points, m_lines, m_angles, m_circles))
        m_pages->setCurrentWidget(list);
}

bool MarkPages::AddMark(tGraphicObject *mark)
{
    MarkKind kind;
    if (!MarkListView::KindOf(*mark, kind))
        return false;
    OfKind(kind)->AddMark(mark, m_editor.Axes());
    return true;
}

void MarkPages::AskScaleLength(QWidget *owner)
{
    tAxis *axes = m_editor.Axes();
    // Without axes nothing is asked, and the lists are refilled only when a new length was
    // accepted.
    if (axes && ::AskScaleLength(owner, *axes))
        RefreshAll();
}

bool MarkPages::DeleteSelected(QWidget *owner)
{
    return DeleteSelectedMark(owner, Active(), m_editor);
}
