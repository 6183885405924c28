// Measurement marks: geometry, result rows with and without axes, hit regions, the inner
// point under the mouse, rescaling, the axis-end drag and drawing.
#include "video/Graphicobjects.h"

#include "core/Exceptions.h"
#include "platform/NumberFormat.h"
#include "shell/QtPrinters.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Mark times are held in days, so 2.5 s becomes 2.5 / 86400.
double days(double seconds)
{
    return seconds / 86400.0;
}

TEST(Graphicobjects, SegmentLengthAndAngle)
{
    struct Case {
        int x1, y1, x2, y2;
        double length, angle;
    };
    // Length is the true distance, for example (20, 9) gives sqrt(481) = 21.93. Angle is in
    // degrees from +X with screen y downward, so turning clockwise is positive, and pointing left
    // gives -180. Coinciding ends give 0 for both.
    const std::vector<Case> cases = {
        {5, 5, 5, 5, 0, 0}, // coinciding ends: no length, no direction
        {0, 0, 3, 4, 5, 53.130102354155978},
        {0, 0, 20, 9, 21.931712199461309, 24.227745317954163}, // real distance, not 21
        {10, 10, 0, 10, 10, -180},                             // pointing left
        {0, 0, 10, 0, 10, 0},
        {0, 0, 0, 10, 10, 90}, // downward on the screen is clockwise
        {0, 0, 0, -10, 10, -90},
        {0, 0, -10, 10, 14.142135623730951, 135},
        {0, 0, -10, -10, 14.142135623730951, -135},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        const tLine line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_NEAR(line.Length(), c.length, 1e-12);
        EXPECT_NEAR(line.Angle(), c.angle, 1e-12);
    }
    // The radius is the centre-to-rim distance: an offset of (3, 4) gives 5, and a rim on the
    // centre gives 0.
    const tCircle circle(10, 10, 13, 14);
    EXPECT_DOUBLE_EQ(circle.Radius(), 5);
    EXPECT_DOUBLE_EQ(tCircle(10, 10, 10, 10).Radius(), 0);
}

TEST(Graphicobjects, AngleValueIsCounterClockwiseTurnFromFirstRayToSecond)
{
    struct Case {
        int x1, y1, x2, y2;
        double value;
    };
    // The arguments are vertex, first ray, second ray. The value is the counter-clockwise turn on
    // the screen in [0, 360): right then up is 90, up then right is 270, opposite rays are 180 and
    // equal rays are 0.
    const std::vector<Case> cases = {
        {60, 50, 50, 40, 90},                       // right, then up
        {50, 40, 60, 50, 270},                      // up, then right
        {60, 50, 40, 50, 180}, {60, 50, 70, 50, 0}, // one direction
        {60, 40, 60, 60, 270}, {40, 60, 60, 60, 90},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " / " << c.x2 << "," << c.y2);
        EXPECT_NEAR(tAngle(50, 50, c.x1, c.y1, c.x2, c.y2).Value(), c.value, 1e-12);
    }
}

TEST(Graphicobjects, TimeColumnCountsAllSecondsWithMilliseconds)
{
    // Seconds are not wrapped at 60, so 3725.25 prints as "3725.250". At least two whole digits
    // are shown, and values are rounded to milliseconds, so 59.9996 becomes "60.000" and 0.0004
    // becomes "00.000".
    const std::vector<std::pair<double, QString>> cases = {
        {0, "00.000"},      {1.005, "01.005"},   {75.5, "75.500"},   {3725.25, "3725.250"},
        {0.0004, "00.000"}, {59.9996, "60.000"}, {0.0335, "00.034"},
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(FormatMarkTime(days(seconds)), text) << seconds;
}

// Axes with the origin at (50, 50), a horizontal X axis and a scale segment of 20 pixels.
std::unique_ptr<tAxis> plainAxes()
{
    // Default axes at (50, 50) run 50 px each way: X from (0, 50) to (100, 50), Y from (50, 0) to
    // (50, 100), and scale from (60, 80) to (80, 80).
    return std::make_unique<tAxis>(50, 50);
}

// Axes whose X axis points up the screen.
std::unique_ptr<tAxis> upwardAxes()
{
    auto axes = plainAxes();
    // X now runs from the bottom end (50, 100) to the top end (50, 0).
    axes->AxisX.P1 = tPoint(50, 100, true);
    axes->AxisX.P2 = tPoint(50, 0, true);
    return axes;
}

// Axes whose scale segment is 20.88 pixels long and stands for 2 units.
std::unique_ptr<tAxis> oddScaleAxes()
{
    auto axes = plainAxes();
    // The scale runs (60, 80) to (80, 86): sqrt(20² + 6²) = 20.88 px, set to 2 units, so one unit
    // is 10.44 px.
    axes->Scale.P2 = tPoint(80, 86, true);
    axes->SetScaleLength(2);
    return axes;
}

// Axes whose scale segment shrank to a point: it counts as one pixel.
std::unique_ptr<tAxis> pointScaleAxes()
{
    auto axes = plainAxes();
    axes->Scale.P2 = axes->Scale.P1;
    return axes;
}

// Axes turned 53.13 degrees clockwise, with a scale segment shrunk to a point.
std::unique_ptr<tAxis> tiltedAxes()
{
    auto axes = pointScaleAxes();
    // The X direction is (60, 80) / 100, that is 53.13 degrees below +X on the screen.
    axes->AxisX.P1 = tPoint(20, 10, true);
    axes->AxisX.P2 = tPoint(80, 90, true);
    return axes;
}

TEST(Graphicobjects, ResultRows)
{
    DotDecimalSeparator dot;
    struct Case {
        std::string name;
        std::function<std::unique_ptr<tGraphicObject>()> mark;
        std::function<std::unique_ptr<tAxis>()> axes; // null: no axes
        QStringList row;                              // caption, then sub-items
    };
    // Each helper returns a factory, so every case builds a fresh mark when the loop runs.
    const auto point = [](int x, int y) { return [=] { return std::make_unique<tPoint>(x, y, true); }; };
    const auto line = [](int x1, int y1, int x2, int y2) {
        return [=] { return std::make_unique<tLine>(x1, y1, x2, y2); };
    };
    const auto circle = [](int xc, int yc, int xr, int yr) {
        return [=] { return std::make_unique<tCircle>(xc, yc, xr, yr); };
    };
    // A row is caption Index + 1, frame, time, then the values. A point gives X, Y, distance and
    // direction. A segment gives both ends, length and direction. An angle gives its value, and a
    // circle gives its centre and radius. Axes turn pixels into scale units with Y counted up the
    // screen, so (70, 30) on plainAxes becomes (1, 1), 1.4142 and 45. Odd scale: 20 / 10.44 =
    // 1.9157. A point on the origin shows direction 180, and a segment along +X shows 360 rather
    // than 0.
    const std::vector<Case> cases = {
        {"point at the corner", point(0, 0), nullptr, {"3", "7", "02.500", "0.0", "0.0", "0.0", "180.0"}},
        {"point in pixels", point(3, 4), nullptr, {"3", "7", "02.500", "3.0", "4.0", "5.0", "53.1301"}},
        {"point on the origin", point(50, 50), plainAxes, {"3", "7", "02.500", "0.0", "0.0", "0.0", "180.0"}},
        {"point up and right",
         point(70, 30),
         plainAxes,
         {"3", "7", "02.500", "1.0", "1.0", "1.4142", "45.0"}},
        {"point below the origin",
         point(50, 90),
         plainAxes,
         {"3", "7", "02.500", "0.0", "-2.0", "2.0", "270.0"}},
        {"point with a point scale",
         point(52, 49),
         pointScaleAxes,
         {"3", "7", "02.500", "2.0", "1.0", "2.2361", "26.5651"}},
        // The direction comes from the coordinates along the axes truncated toward zero:
        // (0.6, 0.8) counts as the origin, (-22.4, 76.8) as (-22, 76), which gives 106.1443
        // where the untruncated point would give 106.2602.
        {"point near the origin of tilted axes",
         point(51, 50),
         tiltedAxes,
         {"3", "7", "02.500", "0.6", "0.8", "1.0", "180.0"}},
        {"point up and left on tilted axes",
         point(98, -14),
         tiltedAxes,
         {"3", "7", "02.500", "-22.4", "76.8", "80.0", "106.1443"}},
        {"point down and right on tilted axes",
         point(2, 114),
         tiltedAxes,
         {"3", "7", "02.500", "22.4", "-76.8", "80.0", "286.1443"}},
        {"point on an upward X axis",
         point(50, 30),
         upwardAxes,
         {"3", "7", "02.500", "1.0", "0.0", "1.0", "0.0"}},
        // 20 px along X with a 20.88-px scale segment for 2 units.
        {"point with an odd scale",
         point(70, 50),
         oddScaleAxes,
         {"3", "7", "02.500", "1.9157", "0.0", "1.9157", "0.0"}},
        {"segment of one point",
         line(5, 5, 5, 5),
         nullptr,
         {"3", "7", "02.500", "5.0", "5.0", "5.0", "5.0", "0.0", "360.0"}},
        {"segment to the left",
         line(10, 10, 0, 10),
         nullptr,
         {"3", "7", "02.500", "10.0", "10.0", "0.0", "10.0", "10.0", "180.0"}},
        {"segment downward",
         line(0, 0, 0, 10),
         nullptr,
         {"3", "7", "02.500", "0.0", "0.0", "0.0", "10.0", "10.0", "270.0"}},
        {"segment along the X axis",
         line(50, 50, 70, 50),
         plainAxes,
         {"3", "7", "02.500", "0.0", "0.0", "1.0", "0.0", "1.0", "360.0"}},
        {"segment up the screen on an upward X axis",
         line(50, 50, 50, 30),
         upwardAxes,
         {"3", "7", "02.500", "0.0", "0.0", "1.0", "0.0", "1.0", "360.0"}},
        {"segment to the right on an upward X axis",
         line(50, 50, 70, 50),
         upwardAxes,
         {"3", "7", "02.500", "0.0", "0.0", "0.0", "-1.0", "1.0", "270.0"}},
        {"segment with an odd scale",
         line(60, 50, 81, 50),
         oddScaleAxes,
         {"3", "7", "02.500", "0.9578", "0.0", "2.9693", "0.0", "2.0114", "360.0"}},
        {"angle",
         [] { return std::make_unique<tAngle>(50, 50, 60, 50, 50, 40); },
         plainAxes,
         {"3", "7", "02.500", "90.0"}},
        {"circle in pixels", circle(10, 20, 13, 24), nullptr, {"3", "7", "02.500", "10.0", "20.0", "5.0"}},
        {"circle with its rim on its centre",
         circle(10, 20, 10, 20),
         nullptr,
         {"3", "7", "02.500", "10.0", "20.0", "0.0"}},
        {"circle with axes", circle(70, 30, 70, 50), plainAxes, {"3", "7", "02.500", "1.0", "1.0", "1.0"}},
        {"circle with a point scale",
         circle(50, 50, 53, 54),
         pointScaleAxes,
         {"3", "7", "02.500", "0.0", "0.0", "5.0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto mark = c.mark();
        // Frame 7, 2.5 s and Index 2 give the shared leading "3", "7", "02.500".
        mark->Frame = 7;
        mark->Time = days(2.5);
        const auto axes = c.axes ? c.axes() : nullptr;
        tListItem item;
        item.Index = 2;
        item.Caption = "old";
        // Ten stale sub-items, more than any row has, show that FillListItem replaces the old
        // contents rather than appending to them.
        item.SubItems = QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
        mark->FillListItem(item, axes.get());
        EXPECT_EQ(QStringList(item.Caption) + item.SubItems, c.row);
    }
}

TEST(Graphicobjects, AxesFillNoRow)
{
    tListItem item;
    item.Caption = "kept";
    // The axes mark produces no row and leaves the item as it was.
    tAxis(10, 10).FillListItem(item, nullptr);
    EXPECT_EQ(item.Caption, "kept");
    EXPECT_TRUE(item.SubItems.isEmpty());
}

TEST(Graphicobjects, ScaleLengthMustBeAboveZero)
{
    tAxis axes(0, 0);
    axes.SetScaleLength(2.5);
    // Zero, negative, NaN and infinity each throw, and the earlier 2.5 is kept.
    for (double bad : {0.0, -1.0, std::nan(""), double(INFINITY)}) {
        EXPECT_THROW(axes.SetScaleLength(bad), Exception) << bad;
        EXPECT_EQ(axes.ScaleLength, 2.5);
    }
}

TEST(Graphicobjects, HitRegions)
{
    const tPoint point(50, 50, true);
    const tLine line(10, 10, 50, 10);
    const tLine diagonal(10, 10, 50, 50);
    const tAngle angle(100, 100, 140, 100, 100, 60);
    const tCircle circle(50, 50, 70, 50);
    const tAxis axes(100, 100);
    struct Case {
        const char *name;
        const tGraphicObject &mark;
        int x, y;
        bool hit;
    };
    // A point hits within a round area: 4 px straight right hits, but 4 px on both axes (5.7 px
    // away) misses. A segment hits within a band about 1 px to each side and a few pixels past its
    // ends. An angle hits only on its rays. A circle hits on its ring, its radius line and its
    // centre, but not elsewhere inside.
    const std::vector<Case> cases = {
        {"point centre", point, 50, 50, true},
        {"point rim", point, 54, 50, true},
        {"beyond the point", point, 55, 50, false},
        {"point diagonal corner", point, 54, 54, false},
        {"segment middle", line, 30, 10, true},
        {"segment band", line, 30, 11, true},
        {"beside the segment", line, 30, 14, false},
        {"segment end", line, 53, 10, true},
        {"beyond the segment end", line, 56, 10, false},
        {"diagonal middle", diagonal, 30, 30, true},
        {"beside the diagonal", diagonal, 30, 36, false},
        {"first ray", angle, 120, 100, true},
        {"second ray", angle, 100, 80, true},
        {"inside the angle", angle, 120, 80, false},
        {"circle ring top", circle, 50, 30, true},
        {"circle ring outer edge", circle, 50, 71, true},
        {"outside the ring", circle, 50, 74, false},
        {"inside the circle", circle, 50, 40, false},
        {"circle radius line", circle, 60, 51, true},
        {"circle centre", circle, 50, 50, true},
        {"axes origin", axes, 100, 100, true},
        {"X axis end", axes, 150, 100, true},
        {"scale segment", axes, 120, 130, true},
        {"between the axes", axes, 80, 80, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.mark.Contains(c.x, c.y), c.hit) << c.name;
}

TEST(Graphicobjects, ObjectAtFindsInnerPointsInOrder)
{
    tPoint point(50, 50, true);
    tLine line(10, 10, 50, 10);
    tAngle angle(100, 100, 140, 100, 100, 60);
    tCircle circle(50, 50, 70, 50);
    tAxis axes(100, 100);
    struct Case {
        const char *name;
        tGraphicObject &mark;
        int x, y;
        const tGraphicObject *found;
    };
    // Inner points win over the mark that owns them: segment ends before the segment, and scale
    // ends before the scale. The angle's vertex returns the whole angle. A spot on an axis away
    // from any end returns the axes themselves.
    const std::vector<Case> cases = {
        {"point", point, 51, 50, &point},
        {"missed point", point, 60, 50, nullptr},
        {"segment first end", line, 11, 10, &line.P1},
        {"segment second end", line, 49, 11, &line.P2},
        {"segment middle", line, 30, 10, &line},
        {"angle vertex moves the angle", angle, 100, 100, &angle},
        {"angle first ray point", angle, 139, 100, &angle.Ray1},
        {"angle second ray point", angle, 100, 61, &angle.Ray2},
        {"circle centre", circle, 50, 50, &circle.Centre},
        {"circle rim point", circle, 70, 50, &circle.Rim},
        {"circle ring", circle, 50, 30, &circle},
        {"X axis first end", axes, 50, 100, &axes.AxisX.P1},
        {"X axis second end", axes, 150, 100, &axes.AxisX.P2},
        {"Y axis first end", axes, 100, 50, &axes.AxisY.P1},
        {"Y axis second end", axes, 100, 150, &axes.AxisY.P2},
        {"scale first end", axes, 110, 130, &axes.Scale.P1},
        {"scale second end", axes, 130, 130, &axes.Scale.P2},
        {"scale segment", axes, 120, 130, &axes.Scale},
        {"axes elsewhere", axes, 75, 100, &axes},
        {"off the axes", axes, 75, 75, nullptr},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.mark.ObjectAt(c.x, c.y), c.found) << c.name;
}

TEST(Graphicobjects, PlacingPointByPoint)
{
    struct Case {
        const char *name;
        std::function<std::unique_ptr<tGraphicObject>()> make;
        int clicks; // clicks after the first until complete
    };
    // Point and axes are complete once made; segment and circle need one more placed point, and
    // the angle needs two.
    const std::vector<Case> cases = {
        {"point", [] { return std::make_unique<tPoint>(5, 5, true); }, 0},
        {"segment", [] { return std::make_unique<tLine>(5, 5, 5, 5); }, 1},
        {"angle", [] { return std::make_unique<tAngle>(5, 5, 5, 5, 5, 5); }, 2},
        {"circle", [] { return std::make_unique<tCircle>(5, 5, 5, 5); }, 1},
        {"axes", [] { return std::make_unique<tAxis>(5, 5); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto mark = c.make();
        for (int i = 0; i < c.clicks; ++i) {
            EXPECT_FALSE(mark->IsComplete());
            auto *next = dynamic_cast<tPoint *>(mark->NextUnplaced());
            ASSERT_NE(next, nullptr);
            // Offsetting each click by i keeps the placed points apart.
            next->PlaceAt(20 + i, 30 + i);
        }
        EXPECT_TRUE(mark->IsComplete());
        EXPECT_EQ(mark->NextUnplaced(), nullptr);
    }
    tAngle angle(5, 5, 5, 5, 5, 5);
    EXPECT_EQ(angle.NextUnplaced(), &angle.Ray1);
    // Setting Placed directly is enough for NextUnplaced to move on to Ray2.
    angle.Ray1.Placed = true;
    EXPECT_EQ(angle.NextUnplaced(), &angle.Ray2);
}

// Lists a mark's points as "x,y" separated by spaces. For axes the order is origin, X ends, Y
// ends, then scale ends.
QString pointsOf(const tGraphicObject &mark)
{
    QStringList out;
    const auto add = [&out](const tPoint &p) { out << QStringLiteral("%1,%2").arg(p.X).arg(p.Y); };
    if (auto *p = dynamic_cast<const tPoint *>(&mark))
        add(*p);
    else if (auto *l = dynamic_cast<const tLine *>(&mark))
        add(l->P1), add(l->P2);
    else if (auto *a = dynamic_cast<const tAngle *>(&mark))
        add(a->Vertex), add(a->Ray1), add(a->Ray2);
    else if (auto *c = dynamic_cast<const tCircle *>(&mark))
        add(c->Centre), add(c->Rim);
    else if (auto *x = dynamic_cast<const tAxis *>(&mark))
        for (const tPoint *p :
             {&x->Origin, &x->AxisX.P1, &x->AxisX.P2, &x->AxisY.P1, &x->AxisY.P2, &x->Scale.P1, &x->Scale.P2})
            add(*p);
    return out.join(' ');
}

TEST(Graphicobjects, MapRectAndMoveBy)
{
    const QRect big(0, 0, 100, 100);
    const QRect half(0, 0, 50, 50);
    const QRect shifted(10, 20, 200, 100);
    struct Case {
        const char *name;
        std::function<std::unique_ptr<tGraphicObject>()> make;
        QRect from, to;
        QString mapped, moved; // after MapRect, then after MoveBy(3, -2)
    };
    // MapRect scales each coordinate from one rectangle to the other and truncates toward zero.
    // For example 99 * 50 / 100 = 49.5 becomes 49, and (5 - 10) * 100 / 200 = -2.5 becomes -2.
    // Moving (50, 50) from big to shifted gives 50 * 2 + 10 = 110 and 50 + 20 = 70. An empty
    // source rectangle leaves the points as they were.
    const std::vector<Case> cases = {
        {"point halved", [] { return std::make_unique<tPoint>(99, 99); }, big, half, "49,49", "52,47"},
        {"point truncated", [] { return std::make_unique<tPoint>(1, 3); }, big, half, "0,1", "3,-1"},
        {"point to a shifted rectangle", [] { return std::make_unique<tPoint>(50, 50); }, big, shifted,
         "110,70", "113,68"},
        {"point left of the rectangle truncates toward zero", [] { return std::make_unique<tPoint>(5, 5); },
         shifted, big, "-2,-15", "1,-17"},
        {"empty rectangle changes nothing", [] { return std::make_unique<tPoint>(7, 8); }, QRect(), big,
         "7,8", "10,6"},
        {"segment", [] { return std::make_unique<tLine>(10, 20, 30, 40); }, big, half, "5,10 15,20",
         "8,8 18,18"},
        {"angle", [] { return std::make_unique<tAngle>(10, 10, 20, 20, 30, 30); }, big, half,
         "5,5 10,10 15,15", "8,3 13,8 18,13"},
        {"circle", [] { return std::make_unique<tCircle>(10, 10, 20, 10); }, big, half, "5,5 10,5",
         "8,3 13,3"},
        // The axes rescale with their scale segment, but move without it.
        {"axes", [] { return std::make_unique<tAxis>(50, 50); }, big, half,
         "25,25 0,25 50,25 25,0 25,50 30,40 40,40", "28,23 3,23 53,23 28,-2 28,48 30,40 40,40"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto mark = c.make();
        mark->MapRect(c.from, c.to);
        EXPECT_EQ(pointsOf(*mark), c.mapped);
        mark->MoveBy(3, -2);
        EXPECT_EQ(pointsOf(*mark), c.moved);
    }
}

TEST(Graphicobjects, DraggingAnAxisEndTurnsBothAxesAboutTheirMidpoints)
{
    struct Case {
        const char *end;
        std::function<tPoint &(tAxis &)> pick;
        int dx, dy;
        QString ends; // AxisX.P1, AxisX.P2, AxisY.P1, AxisY.P2 afterwards
    };
    // Axes at (100, 100) have X ends at x = 50 and x = 150 and Y ends at y = 50 and y = 150.
    // Dragging an end moves the opposite end the other way and turns Y by the same amount. An
    // outward drag along X lengthens both axes by 10 at each end.
    const std::vector<Case> cases = {
        {"AxisX.P1", [](tAxis &a) -> tPoint & { return a.AxisX.P1; }, 0, 10, "50,110 150,90 90,50 110,150"},
        {"AxisX.P2", [](tAxis &a) -> tPoint & { return a.AxisX.P2; }, 0, 10, "50,90 150,110 110,50 90,150"},
        {"AxisY.P1", [](tAxis &a) -> tPoint & { return a.AxisY.P1; }, 10, 0, "50,90 150,110 110,50 90,150"},
        {"AxisY.P2", [](tAxis &a) -> tPoint & { return a.AxisY.P2; }, 10, 0, "50,110 150,90 90,50 110,150"},
        {"AxisX.P2 outward", [](tAxis &a) -> tPoint & { return a.AxisX.P2; }, 10, 0,
         "40,100 160,100 100,40 100,160"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.end);
        tAxis axes(100, 100);
        tPoint &end = c.pick(axes);
        end.MoveBy(c.dx, c.dy);
        // FollowAxisEnd runs after the end has moved, with the same delta, and reports whether the
        // point was an axis end.
        ASSERT_TRUE(axes.FollowAxisEnd(&end, c.dx, c.dy));
        QStringList ends;
        for (const tPoint *p : {&axes.AxisX.P1, &axes.AxisX.P2, &axes.AxisY.P1, &axes.AxisY.P2})
            ends << QStringLiteral("%1,%2").arg(p->X).arg(p->Y);
        EXPECT_EQ(ends.join(' '), c.ends);
        // AxisY is AxisX turned a quarter turn clockwise on the screen, about the same midpoint.
        const QPoint v(axes.AxisX.P2.X - axes.AxisX.P1.X, axes.AxisX.P2.Y - axes.AxisX.P1.Y);
        const QPoint w(axes.AxisY.P2.X - axes.AxisY.P1.X, axes.AxisY.P2.Y - axes.AxisY.P1.Y);
        EXPECT_EQ(w, QPoint(-v.y(), v.x()));
        EXPECT_EQ(axes.AxisX.P1.X + axes.AxisX.P2.X, 200);
        EXPECT_EQ(axes.AxisY.P1.Y + axes.AxisY.P2.Y, 200);
        EXPECT_EQ(pointsOf(axes.Origin), "100,100");
        EXPECT_EQ(pointsOf(axes.Scale), "110,130 130,130");
    }
    tAxis axes(100, 100);
    // The scale end, the origin and the axes object are not axis ends, so each call returns false
    // and no point moves.
    EXPECT_FALSE(axes.FollowAxisEnd(&axes.Scale.P1, 5, 5));
    EXPECT_FALSE(axes.FollowAxisEnd(&axes.Origin, 5, 5));
    EXPECT_FALSE(axes.FollowAxisEnd(&axes, 5, 5));
    EXPECT_EQ(pointsOf(axes), "100,100 50,100 150,100 100,50 100,150 110,130 130,130");
}

QImage paint(const tGraphicObject &mark)
{
    // Marks are drawn in blue on a 120x120 white canvas, so any other exact colour such as red
    // comes from the mark itself.
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter canvas(&image);
    mark.Draw(canvas, Qt::blue);
    return image;
}

// Whether the arc of radius 10 about (50, 50) passes the given direction (counter-clockwise
// degrees on the screen): some pixel near that point of the circle has the colour.
bool arcPasses(const QImage &image, double degrees)
{
    // Screen y grows downward, so the sine is subtracted to make the angle counter-clockwise. A
    // 3x3 block around the point allows for rounding of the drawn arc.
    const int cx = qRound(50 + 10 * std::cos(degrees * M_PI / 180));
    const int cy = qRound(50 - 10 * std::sin(degrees * M_PI / 180));
    for (int y = cy - 1; y <= cy + 1; ++y)
        for (int x = cx - 1; x <= cx + 1; ++x)
            if (image.pixelColor(x, y) == QColor(Qt::blue))
                return true;
    return false;
}

TEST(Graphicobjects, AngleArcRunsCounterClockwiseFromFirstRayToSecond)
{
    // First ray to the right, second straight up: the arc is the upper right quarter.
    tAngle angle(50, 50, 90, 50, 50, 10);
    // Both rays are placed, so the arc spans from the first ray to the second.
    angle.Ray1.Placed = angle.Ray2.Placed = true;
    const QImage quarter = paint(angle);
    EXPECT_TRUE(arcPasses(quarter, 45));
    EXPECT_FALSE(arcPasses(quarter, 135));
    EXPECT_FALSE(arcPasses(quarter, 225));
    EXPECT_FALSE(arcPasses(quarter, 315));
    // The other way round, with the second ray still following the mouse: three quarters.
    tAngle reverse(50, 50, 50, 10, 90, 50);
    // Only the first ray is placed; the arc still runs counter-clockwise to where the second ray
    // lies, which is three quarters here.
    reverse.Ray1.Placed = true;
    const QImage threeQuarters = paint(reverse);
    EXPECT_FALSE(arcPasses(threeQuarters, 45));
    EXPECT_TRUE(arcPasses(threeQuarters, 135));
    EXPECT_TRUE(arcPasses(threeQuarters, 225));
    EXPECT_TRUE(arcPasses(threeQuarters, 315));
    // Without a placed first ray there is no arc.
    EXPECT_FALSE(arcPasses(paint(tAngle(50, 50, 90, 50, 50, 10)), 45));
}

TEST(Graphicobjects, SelectedMarkIsFramedInRed)
{
    tCircle circle(60, 60, 80, 60);
    // Placing the rim makes the circle draw as a finished mark.
    circle.Rim.Placed = true;
    const auto redPixels = [](const QImage &image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == QColor(Qt::red);
        return n;
    };
    EXPECT_EQ(redPixels(paint(circle)), 0);
    circle.Selected = true;
    const QImage selected = paint(circle);
    // The selection frame adds many red pixels. The centre point keeps its blue outline, and (60,
    // 38) is 22 px above the centre, just outside the ring of radius 20, where the frame's outer
    // rim lies.
    EXPECT_GT(redPixels(selected), 100);
    EXPECT_EQ(selected.pixelColor(60, 60), QColor(Qt::blue)); // the centre point's outline is kept
    EXPECT_EQ(selected.pixelColor(60, 38), QColor(Qt::red));  // top of the outer ring rim
}

} // namespace
