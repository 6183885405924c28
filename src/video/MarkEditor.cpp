/*
 * Holds the marks of one picture and the mark being built, and turns mouse input into changes to
 * them. Click starts or completes a mark. Press, Move and Release drag a mark or one of its
 * points; m_grabbed and m_grabbedMark point into m_marks and are cleared by Release whenever their
 * target may go away. The axes are kept at index 0 of m_marks, and Axes, SetAxes and Clear all
 * rely on that place.
 */
#include "video/MarkEditor.h"

#include <QPainter>
#include <algorithm>

MarkEditor::MarkEditor() = default;
MarkEditor::~MarkEditor() = default;

tAxis *MarkEditor::Axes() const
{
    // A first mark of another type gives null through dynamic_cast.
    return m_marks.empty() ? nullptr : dynamic_cast<tAxis *>(m_marks.front().get());
}

void MarkEditor::ChooseTool(MarkTool tool)
{
    m_tool = tool;
    // A half-built mark is thrown away. Its points have no meaning for another tool.
    m_building.reset();
    Release();
}

tGraphicObject *MarkEditor::Click(int x, int y)
{
    if (m_building) {
        // A mark under construction only takes clicks for its next unplaced point. Once
        // NextUnplaced returns null, the click changes nothing.
        if (auto *next = dynamic_cast<tPoint *>(m_building->NextUnplaced()))
            next->PlaceAt(x, y);
    } else {
        switch (m_tool) {
        case MarkTool::Move:
            return nullptr;
        case MarkTool::Point:
            m_building = std::make_unique<tPoint>(x, y, true);
            break;
        case MarkTool::Line:
            m_building = std::make_unique<tLine>(x, y, x, y);
            break;
        case MarkTool::Angle:
            m_building = std::make_unique<tAngle>(x, y, x, y, x, y);
            break;
        case MarkTool::Circle:
            m_building = std::make_unique<tCircle>(x, y, x, y);
            break;
        case MarkTool::Axis:
            m_building = std::make_unique<tAxis>(x, y);
            break;
        }
    }
    // The mark stays in m_building until IsComplete holds. A mark completed on the first click, if
    // its type allows it, is listed at once.
    if (!m_building || !m_building->IsComplete())
        return nullptr;
    tGraphicObject *mark = m_building.get();
    if (auto *axes = dynamic_cast<tAxis *>(mark)) {
        // Ownership leaves m_building before SetAxes takes it, so the axes are never owned twice
        // and m_building ends up null.
        m_building.release();
        SetAxes(std::unique_ptr<tAxis>(axes));
    } else {
        m_marks.push_back(std::move(m_building));
    }
    return mark;
}

void MarkEditor::Press(int x, int y)
{
    if (m_tool != MarkTool::Move)
        return;
    Release();
    for (const auto &mark : m_marks) {
        // Every mark's selection is reset. The loop goes on past a hit, so the last mark under the
        // mouse is the one grabbed.
        mark->Selected = mark->Contains(x, y);
        if (mark->Selected) {
            m_grabbedMark = mark.get();
            m_grabbed = mark->ObjectAt(x, y);
            if (!m_grabbed)
                m_grabbed = mark.get();
        }
    }
    if (m_grabbed) {
        m_lastX = x;
        m_lastY = y;
        m_dragging = true;
    }
}

bool MarkEditor::Move(int x, int y)
{
    bool dragged = false;
    if (m_tool == MarkTool::Move) {
        if (m_dragging && m_grabbed) {
            const int dx = x - m_lastX;
            const int dy = y - m_lastY;
            // The move is by the change since the last event. For example, from (10,10) to (13,8)
            // it moves by (3,-2), and m_lastX and m_lastY then advance.
            m_grabbed->MoveBy(dx, dy);
            if (auto *axes = dynamic_cast<tAxis *>(m_grabbedMark))
                axes->FollowAxisEnd(m_grabbed, dx, dy);
            m_lastX = x;
            m_lastY = y;
            dragged = true;
        } else {
            for (const auto &mark : m_marks)
                mark->Selected = mark->Contains(x, y);
        }
    }
    // This runs with any tool, so the next point of a mark being built follows the mouse even with
    // the selection tool.
    if (m_building)
        if (auto *next = dynamic_cast<tPoint *>(m_building->NextUnplaced())) {
            next->X = x;
            next->Y = y;
        }
    return dragged;
}

void MarkEditor::Release()
{
    m_dragging = false;
    m_grabbed = nullptr;
    m_grabbedMark = nullptr;
}

void MarkEditor::SetAxes(std::unique_ptr<tAxis> axes)
{
    // The old axes go through Remove, which forgets a drag on them before they are destroyed.
    if (Axes())
        Remove(Axes());
    m_marks.insert(m_marks.begin(), std::move(axes));
}

void MarkEditor::Remove(const tGraphicObject *mark)
{
    const auto found =
        std::find_if(m_marks.begin(), m_marks.end(), [mark](const auto &m) { return m.get() == mark; });
    if (found == m_marks.end())
        return;
    // A grab inside this mark is dropped first, so no pointer is left to a destroyed mark.
    if (m_grabbedMark == mark)
        Release();
    m_marks.erase(found);
}

void MarkEditor::Clear(bool keepAxes)
{
    m_building.reset();
    Release();
    std::unique_ptr<tGraphicObject> axes;
    // The axes are taken out of the vector before it is cleared, then put back as the only mark.
    if (keepAxes && Axes())
        axes = std::move(m_marks.front());
    m_marks.clear();
    if (axes)
        m_marks.push_back(std::move(axes));
}

void MarkEditor::MapRect(const QRect &from, const QRect &to)
{
    for (const auto &mark : m_marks)
        mark->MapRect(from, to);
    if (m_building)
        m_building->MapRect(from, to);
}

void MarkEditor::Paint(QPainter &canvas, const QColor &colour,
                       const std::function<bool(const tGraphicObject &)> &visible) const
{
    // Index 0 is always drawn, in lime, whether or not the filter accepts it.
    for (size_t i = 0; i < m_marks.size(); ++i)
        if (i == 0 || !visible || visible(*m_marks[i]))
            m_marks[i]->Draw(canvas, i == 0 ? QColor(0, 255, 0) : colour);
    if (m_building)
        m_building->Draw(canvas, colour);
}
