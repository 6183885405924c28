#pragma once
// The marks of one picture and their editing by mouse, as both measuring windows do it:
// a tool makes a mark at a click and further clicks place its remaining points while the
// next one follows the mouse; the selection tool highlights the mark under the mouse and
// drags a mark or one of its points; dragging an end of an axis turns both axes. The axes,
// when present, are the first mark; there is at most one set.
#include "video/Graphicobjects.h"

#include <QColor>
#include <functional>
#include <memory>
#include <vector>

enum class MarkTool { Move, Point, Line, Angle, Circle, Axis };

class MarkEditor
{
public:
    MarkEditor();
    ~MarkEditor();
    MarkEditor(const MarkEditor &) = delete;
    MarkEditor &operator=(const MarkEditor &) = delete;

    MarkTool Tool() const { return m_tool; }
    // Takes another tool: the mark under construction is discarded, the grabbed part
    // forgotten and a drag ended.
    void ChooseTool(MarkTool tool);

    // A click with the tool: starts a mark, or places the next point of the mark under
    // construction. Returns the mark it completed, which is then in the list (axes at the
    // front, replacing the old ones, others at the end); null otherwise.
    tGraphicObject *Click(int x, int y);
    // Button down with the selection tool: selects the marks under the mouse and grabs the
    // last one's point under the mouse, or the mark; a drag starts when something was grabbed.
    void Press(int x, int y);
    // Mouse move: drags, or highlights, and moves the next point of a mark under
    // construction. True when a drag moved something.
    bool Move(int x, int y);
    // Button up, or the mouse left the picture: the drag ends.
    void Release();

    const std::vector<std::unique_ptr<tGraphicObject>> &Marks() const { return m_marks; }
    // The first mark when it is the axes, else null.
    tAxis *Axes() const;
    tGraphicObject *UnderConstruction() const { return m_building.get(); }
    tGraphicObject *Grabbed() const { return m_grabbed; }
    bool Dragging() const { return m_dragging; }

    // Puts axes at the front, destroying the old ones.
    void SetAxes(std::unique_ptr<tAxis> axes);
    // Destroys a mark of the list (forgetting it as grabbed part).
    void Remove(const tGraphicObject *mark);
    // Destroys every mark, or every mark but the axes, and the mark under construction.
    void Clear(bool keepAxes);
    // Rescales every mark from one picture rectangle to another.
    void MapRect(const QRect &from, const QRect &to);
    // Draws the marks for which `visible` holds (all without it), the first in lime and the
    // others in `colour`, then the mark under construction in `colour`.
    void Paint(QPainter &canvas, const QColor &colour,
               const std::function<bool(const tGraphicObject &)> &visible = {}) const;

private:
    MarkTool m_tool = MarkTool::Move;
    std::vector<std::unique_ptr<tGraphicObject>> m_marks;
    std::unique_ptr<tGraphicObject> m_building;
    tGraphicObject *m_grabbed = nullptr;     // the mark or inner point a drag moves
    tGraphicObject *m_grabbedMark = nullptr; // the mark of the list it belongs to
    bool m_dragging = false;
    int m_lastX = 0;
    int m_lastY = 0;
};
