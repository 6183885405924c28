#pragma once
// Measurement marks that a user places on a video frame or a still picture: points,
// segments, angles, circles and one set of coordinate axes with a scale segment.
// Coordinates are whole pixels of the drawing box over the picture, x to the right and y
// downward. A mark draws itself, tells the region where the mouse hits it, moves, follows
// the picture when it is rescaled, and fills one row of a result list with its values,
// converted to the user's axes and scale when the axes are given.
#include <QColor>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QStringList>

class QPainter;
class tAxis;

// Column names of the four result lists, in column order; the processing table names its
// camera columns after them.
inline const QStringList PointFields = {"N", "Frame", "Time", "X", "Y", "Radius", "Angle"};
inline const QStringList LineFields = {"N", "Frame", "Time", "X1", "Y1", "X2", "Y2", "Length", "Angle"};
inline const QStringList AngleFields = {"N", "Frame", "Time", "Angle"};
inline const QStringList CircleFields = {"N", "Frame", "Time", "X0", "Y0", "Radius"};

// One row of a result list as a mark fills it: the caption (first column) and the
// sub-items (the columns after it). `Index` is the row's place in its list.
struct tListItem {
    int Index = 0;
    QString Caption;
    QStringList SubItems;
};

// The time column of a result list: a date-time in days as whole seconds since the start
// (at least two digits, minutes and hours counted in) and milliseconds: 75.5 s gives "75.500".
QString FormatMarkTime(double days);

// Direction of the step (dx, dy) in degrees, clockwise-positive on the screen, in
// [-180, 180]; 0 when the step is nil. A step to the left gives -180.
double SegmentAngle(double dx, double dy);

class tGraphicObject
{
public:
    tGraphicObject() = default;
    virtual ~tGraphicObject() = default;

    // Rescales the mark from one picture rectangle to another.
    virtual void MapRect(const QRect &from, const QRect &to) = 0;
    // Draws with a 1-pixel pen of the colour; a selected mark then frames its region in red.
    virtual void Draw(QPainter &canvas, const QColor &colour) const;
    virtual bool IsComplete() const { return Placed; }
    // The region in which the mouse hits the mark; empty for the base.
    virtual QRegion CreateRegion() const { return QRegion(); }
    virtual void MoveBy(int dx, int dy);
    bool Contains(int x, int y) const;
    // Fills a row with the mark's values; `axes` may be null (values in picture pixels).
    virtual void FillListItem(tListItem &item, const tAxis *axes) const;
    // The inner point hit at (x, y), else the mark itself when it is hit, else null.
    virtual tGraphicObject *ObjectAt(int x, int y);
    // The next inner point still to be placed, or null.
    virtual tGraphicObject *NextUnplaced() { return nullptr; }

    bool Placed = false;
    bool Selected = false;
    double Time = 0; // date-time of the frame the mark was made on, in days
    int Frame = 0;

protected:
    tGraphicObject(const tGraphicObject &) = default;
    tGraphicObject &operator=(const tGraphicObject &) = default;
    // The caption (row number) and the "Frame" and "Time" sub-items every row starts with.
    void FillCommon(tListItem &item) const;
    void FrameIfSelected(QPainter &canvas) const;
};

class tPoint : public tGraphicObject
{
public:
    tPoint(int x = 0, int y = 0, bool placed = false);
    tPoint(const tPoint &) = default;
    tPoint &operator=(const tPoint &) = default;

    void MapRect(const QRect &from, const QRect &to) override;
    void Draw(QPainter &canvas, const QColor &colour) const override;
    QRegion CreateRegion() const override;
    void MoveBy(int dx, int dy) override;
    void FillListItem(tListItem &item, const tAxis *axes) const override;
    // Takes the position and marks the point placed.
    void PlaceAt(int x, int y);

    int X = 0;
    int Y = 0;
};

class tLine : public tGraphicObject
{
public:
    tLine(int x1, int y1, int x2, int y2);

    void MapRect(const QRect &from, const QRect &to) override;
    void Draw(QPainter &canvas, const QColor &colour) const override;
    bool IsComplete() const override { return P1.Placed && P2.Placed; }
    QRegion CreateRegion() const override;
    void MoveBy(int dx, int dy) override;
    void FillListItem(tListItem &item, const tAxis *axes) const override;
    tGraphicObject *ObjectAt(int x, int y) override;
    tGraphicObject *NextUnplaced() override;
    // The distance between the ends in pixels, not rounded (0 when they coincide).
    virtual double Length() const;
    // SegmentAngle of the step from P1 to P2.
    virtual double Angle() const;

    tPoint P1;
    tPoint P2;
};

class tAngle : public tGraphicObject
{
public:
    tAngle(int xv, int yv, int x1, int y1, int x2, int y2);

    void MapRect(const QRect &from, const QRect &to) override;
    void Draw(QPainter &canvas, const QColor &colour) const override;
    bool IsComplete() const override { return Vertex.Placed && Ray1.Placed && Ray2.Placed; }
    QRegion CreateRegion() const override;
    void MoveBy(int dx, int dy) override;
    void FillListItem(tListItem &item, const tAxis *axes) const override;
    tGraphicObject *ObjectAt(int x, int y) override;
    tGraphicObject *NextUnplaced() override;
    // The counter-clockwise turn on the screen from the first ray to the second, in [0, 360).
    double Value() const;

    tPoint Vertex;
    tPoint Ray1;
    tPoint Ray2;
};

class tCircle : public tGraphicObject
{
public:
    tCircle(int xc, int yc, int xr, int yr);

    void MapRect(const QRect &from, const QRect &to) override;
    void Draw(QPainter &canvas, const QColor &colour) const override;
    bool IsComplete() const override { return Centre.Placed && Rim.Placed; }
    QRegion CreateRegion() const override;
    void MoveBy(int dx, int dy) override;
    void FillListItem(tListItem &item, const tAxis *axes) const override;
    tGraphicObject *ObjectAt(int x, int y) override;
    tGraphicObject *NextUnplaced() override;
    // The distance from the centre to the rim in pixels, not rounded.
    virtual double Radius() const;

    tPoint Centre;
    tPoint Rim;
};

class tAxis : public tGraphicObject
{
public:
    // Origin at (x, y); 100-pixel axes centred on it; the scale segment from (x + 10, y + 30)
    // to (x + 30, y + 30) standing for a length of 1.
    tAxis(int x, int y);

    void MapRect(const QRect &from, const QRect &to) override;
    void Draw(QPainter &canvas, const QColor &colour) const override;
    bool IsComplete() const override { return Origin.Placed; }
    QRegion CreateRegion() const override;
    // Moves the origin and both axes; the scale segment stays where it is.
    void MoveBy(int dx, int dy) override;
    void FillListItem(tListItem &item, const tAxis *axes) const override; // fills nothing
    tGraphicObject *ObjectAt(int x, int y) override;

    // After one end of AxisX or AxisY was moved by (dx, dy), moves the other three ends so
    // that each axis keeps its midpoint and AxisY stays AxisX turned a quarter turn
    // clockwise. False (nothing moved) when `dragged` is not one of those four ends.
    bool FollowAxisEnd(const tGraphicObject *dragged, int dx, int dy);

    // The picture point (x, y) in pixels along the axes: the first coordinate along AxisX,
    // the second toward the "Y" label.
    QPointF ToAxes(double x, double y) const;
    // Units of the scale segment per pixel. A scale segment shorter than a pixel counts as
    // one pixel long.
    double Factor() const;
    // Sets the length the scale segment stands for; raises Exception with the user's
    // message when it is not a number above 0.
    void SetScaleLength(double length);

    tPoint Origin;
    tLine AxisX;
    tLine AxisY;
    tLine Scale;
    double ScaleLength = 1.0;
};
