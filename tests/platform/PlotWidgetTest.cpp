#include "platform/plot/XYPlot.h"

#include "common/PaintMessages.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{

// A shown plot 400 x 300 with both main axes 0..10.
struct PlotFixture : ::testing::Test {
    XYPlot plot;
    QWidget *canvas = nullptr;

    void SetUp() override
    {
        plot.resize(400, 300);
        plot.BottomAxis()->SetMinMax(0, 10);
        plot.LeftAxis()->SetMinMax(0, 10);
        plot.show();
        QApplication::processEvents();
        plot.ReplotNow();
        canvas = plot.findChild<QWidget *>();
    }

    QPoint PixelOf(double x, double y) const
    {
        return QPoint(qRound(plot.BottomAxis()->ValueToPixel(x)), qRound(plot.LeftAxis()->ValueToPixel(y)));
    }

    void Mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(pos), canvas->mapToGlobal(QPointF(pos)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, buttons, modifiers);
        QApplication::sendEvent(canvas, &event);
    }

    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
        Mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, modifiers);
        Mouse(QEvent::MouseMove, to, Qt::LeftButton, modifiers);
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, modifiers);
    }
};

// Pixels within a small distance of `color` (line edges are smoothed).
int CountPixels(const QImage &image, QRgb color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(color)) < 60 && std::abs(qGreen(p) - qGreen(color)) < 60 &&
                std::abs(qBlue(p) - qBlue(color)) < 60)
                ++count;
        }
    }
    return count;
}

} // namespace

TEST_F(PlotFixture, ManyBlocksInOneTurnGiveOneRedraw)
{
    auto *line = new XYLine(&plot);
    const int before = plot.ReplotCount();
    std::vector<double> x(100), y(100, 1.0);
    for (int block = 0; block < 500; ++block) {
        for (int i = 0; i < 100; ++i)
            x[size_t(i)] = block * 100 + i;
        line->AddBlock(x, y);
        plot.BottomAxis()->SetMax(block * 100 + 100);
    }
    EXPECT_EQ(line->Count(), 50000);
    EXPECT_EQ(plot.ReplotCount(), before);
    EXPECT_TRUE(plot.ReplotPending());
    QApplication::processEvents();
    EXPECT_EQ(plot.ReplotCount(), before + 1);
    QApplication::processEvents();
    EXPECT_EQ(plot.ReplotCount(), before + 1);

    // A locked series asks for nothing until it is released.
    line->SetLockInvalidate(true);
    line->AddXY(1, 2);
    EXPECT_FALSE(plot.ReplotPending());
    line->SetLockInvalidate(false);
    EXPECT_TRUE(plot.ReplotPending());
}

TEST_F(PlotFixture, AutomaticLimitsFollowActiveSeriesOnTheirOwnAxes)
{
    auto *left = new XYLine(&plot);
    auto *right = new XYLine(&plot);
    right->SetYAxis(PlotAxis::Right);
    right->SetXAxis(PlotAxis::Top);
    EXPECT_EQ(right->YAxis(), plot.RightAxis());
    EXPECT_EQ(right->XAxis(), plot.TopAxis());
    right->SetXAxis(PlotAxis::Left); // not a horizontal axis: ignored
    EXPECT_EQ(right->XAxis(), plot.TopAxis());

    plot.LeftAxis()->SetAutoMax(true);
    left->AddXY(1, 42); // read at once, before any redraw, as the windows do
    EXPECT_EQ(plot.LeftAxis()->Max(), 42);
    right->AddXY(1, 1000);
    EXPECT_EQ(plot.LeftAxis()->Max(), 42);
    left->AddXY(2, 50);
    EXPECT_EQ(plot.LeftAxis()->Max(), 50);

    auto *inactive = new XYLine(&plot);
    inactive->SetActive(false);
    inactive->AddXY(0, 500);
    EXPECT_EQ(plot.LeftAxis()->Max(), 50);
    EXPECT_EQ(plot.Lines(), (QList<XYLine *>{left, right, inactive}));
}

TEST_F(PlotFixture, PixelsAndValuesMatchTheDrawnField)
{
    const QRect field = plot.FieldRect();
    ASSERT_GT(field.width(), 100);
    ASSERT_GT(field.height(), 100);
    EXPECT_DOUBLE_EQ(plot.BottomAxis()->PixelToValue(field.left()), 0);
    EXPECT_DOUBLE_EQ(plot.BottomAxis()->PixelToValue(field.left() + field.width()), 10);
    EXPECT_DOUBLE_EQ(plot.LeftAxis()->PixelToValue(plot.LeftAxis()->PixelAtMax()), 10);
    EXPECT_NEAR(plot.LeftAxis()->PixelAtMax(), field.top(), 1);
    EXPECT_DOUBLE_EQ(plot.LeftAxis()->PixelToValue(field.bottom()), 0);
    EXPECT_NEAR(plot.LeftAxis()->PixelToValue(plot.LeftAxis()->ValueToPixel(3.3)), 3.3, 1e-12);

    // A resize lays the field out again.
    plot.resize(600, 400);
    QApplication::processEvents();
    plot.ReplotNow();
    EXPECT_GT(plot.FieldRect().width(), field.width());
    EXPECT_DOUBLE_EQ(plot.BottomAxis()->PixelToValue(plot.FieldRect().left()), 0);
}

TEST_F(PlotFixture, RubberBandZoomWarnsFirstThenDoubleClickIsReported)
{
    plot.SetZoomModifiers(Qt::AltModifier);
    plot.SetZoomDirections(Qt::Horizontal);
    QList<std::pair<PlotAxis *, AxisRange>> warned;
    QObject::connect(&plot, &XYPlot::ZoomAboutToHappen, [&warned](PlotAxis *axis) {
        warned.append({axis, axis->Range()});
    });
    int clicks = 0, doubleClicks = 0;
    QObject::connect(&plot, &XYPlot::MouseUp, [&clicks] { ++clicks; });
    QObject::connect(&plot, &XYPlot::DoubleClicked, [&doubleClicks] { ++doubleClicks; });

    Drag(PixelOf(2, 8), PixelOf(6, 2), Qt::AltModifier);
    // Only the horizontal axes zoom; each is announced with its range before the change.
    ASSERT_EQ(warned.size(), 2);
    EXPECT_EQ(warned[0].first, plot.BottomAxis());
    EXPECT_EQ(warned[0].second, (AxisRange{0, 10}));
    EXPECT_EQ(warned[1].first, plot.TopAxis());
    EXPECT_NEAR(plot.BottomAxis()->Min(), 2, 0.1);
    EXPECT_NEAR(plot.BottomAxis()->Max(), 6, 0.1);
    EXPECT_EQ(plot.LeftAxis()->Range(), (AxisRange{0, 10}));
    EXPECT_EQ(clicks, 0);

    // Without the modifier the same drag pans instead, announced the same way.
    warned.clear();
    plot.ReplotNow();
    const double span = plot.BottomAxis()->Max() - plot.BottomAxis()->Min();
    const double before = plot.BottomAxis()->Min();
    Drag(QPoint(200, 150), QPoint(250, 150));
    EXPECT_EQ(warned.size(), 4); // pan announces every axis it may move: bottom, top, left, right
    EXPECT_LT(plot.BottomAxis()->Min(), before);
    EXPECT_NEAR(plot.BottomAxis()->Max() - plot.BottomAxis()->Min(), span, 1e-9);
    EXPECT_EQ(clicks, 0);

    Mouse(QEvent::MouseButtonPress, QPoint(200, 150));
    Mouse(QEvent::MouseButtonRelease, QPoint(200, 150));
    Mouse(QEvent::MouseButtonDblClick, QPoint(200, 150));
    Mouse(QEvent::MouseButtonRelease, QPoint(200, 150));
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(clicks, 2);

    // Zoom and pan switched off: a drag is a click.
    plot.SetZoomEnabled(false);
    plot.SetPanEnabled(false);
    warned.clear();
    Drag(PixelOf(2, 8), PixelOf(6, 2), Qt::AltModifier);
    EXPECT_TRUE(warned.isEmpty());
    EXPECT_EQ(clicks, 3);
}

TEST_F(PlotFixture, DraggableMarkerFollowsTheMouseAndReportsTheMoveOnce)
{
    auto *marker = new LineMarker(&plot, LineMarker::Vertical);
    marker->SetPosition(5);
    marker->SetPenColor(PlotColors::Yellow);
    auto *fixed = new LineMarker(&plot, LineMarker::Horizontal);
    fixed->SetPosition(5);
    plot.ReplotNow();
    int moved = 0, clicks = 0;
    QObject::connect(marker, &LineMarker::Moved, [&moved] { ++moved; });
    QObject::connect(&plot, &XYPlot::MouseUp, [&clicks] { ++clicks; });

    // Not draggable yet: the press is an ordinary click on the plot.
    Mouse(QEvent::MouseButtonPress, PixelOf(5, 3));
    Mouse(QEvent::MouseButtonRelease, PixelOf(5, 3));
    EXPECT_EQ(clicks, 1);

    marker->SetDraggable(true);
    plot.SetPanEnabled(false);
    Drag(PixelOf(5, 3), PixelOf(7, 3));
    EXPECT_EQ(moved, 1);
    EXPECT_NEAR(marker->Position(), 7, 0.05);
    EXPECT_EQ(fixed->Position(), 5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(marker->PenColor(), 0xFFFFu);
}

TEST(PlotPicture, GrabShowsTheLinesMarkersAndBarsOffscreen)
{
    XYPlot plot;
    plot.resize(400, 300);
    plot.BottomAxis()->SetMinMax(0, 10);
    plot.BottomAxis()->SetTicks(11);
    plot.BottomAxis()->SetLabelFormat(QStringLiteral("###0.##"));
    plot.BottomAxis()->SetCaption(QStringLiteral("t, с"));
    plot.LeftAxis()->SetMinMax(0, 10);
    plot.LeftAxis()->SetCaption(QStringLiteral("F, Н"));
    const QImage empty = plot.ToImage();
    ASSERT_EQ(empty.size(), QSize(400, 300));
    EXPECT_EQ(CountPixels(empty, qRgb(255, 0, 0)), 0);

    auto *line = new XYLine(&plot);
    line->SetPenColor(PlotColors::Red);
    line->SetPenWidth(2);
    const double x[] = {0, 10}, y[] = {0, 10};
    line->AddBlock(x, y);
    auto *marker = new LineMarker(&plot);
    marker->SetPenColor(PlotColors::Yellow);
    marker->SetPenWidth(2);
    marker->SetPosition(2.5);
    auto *hidden = new LineMarker(&plot, LineMarker::Horizontal);
    hidden->SetPenColor(PlotColors::Fuchsia);
    hidden->SetPosition(5);
    hidden->SetVisible(false);
    auto *bars = new SpectrLines(&plot);
    bars->SetColor(PlotColors::Blue);
    bars->SetBarWidth(20);
    bars->AddXY(7.5, 3);
    int drawEnds = 0;
    QObject::connect(&plot, &XYPlot::DrawEnd, [&drawEnds](QPainter *painter) {
        ++drawEnds;
        EXPECT_TRUE(painter->isActive());
    });

    const QImage image = plot.Grab().toImage();
    // The picture goes to a folder of the test's own, which goes with it.
    QTemporaryDir pictures;
    EXPECT_TRUE(image.save(pictures.filePath(QStringLiteral("plot-grab.png"))));
    ASSERT_EQ(image.size(), QSize(400, 300));
    const QRect field = plot.FieldRect();
    // The diagonal crosses the field at 2 pixels wide; the marker spans its height twice.
    EXPECT_GT(CountPixels(image, qRgb(255, 0, 0)), field.width());
    EXPECT_GE(CountPixels(image, qRgb(255, 255, 0)), field.height() * 2 - 10);
    EXPECT_EQ(CountPixels(image, qRgb(255, 0, 255)), 0);
    const int barHeight = int(field.height() * 0.3);
    EXPECT_NEAR(CountPixels(image, qRgb(0, 0, 255)), 20 * barHeight, 20 * 4);
    EXPECT_GE(drawEnds, 1);

    // A point far outside the axes does not disturb the picture.
    line->AddXY(10.5, 1e15);
    const QImage far = plot.ToImage();
    EXPECT_GT(CountPixels(far, qRgb(255, 0, 0)), field.width());
}

// A picture of a window holding the plot, taken while a change still waits for the plot's
// redraw, shows the change, as the window does once the redraw is done.
TEST(PlotPicture, AWindowPictureShowsChangesAwaitingTheRedraw)
{
    QWidget window;
    window.resize(400, 300);
    auto *plot = new XYPlot(&window);
    plot->setGeometry(window.rect());
    plot->BottomAxis()->SetMinMax(0, 10);
    plot->LeftAxis()->SetMinMax(0, 10);
    window.show();
    QApplication::processEvents();

    auto *line = new XYLine(plot);
    line->SetPenColor(PlotColors::Red);
    line->SetPenWidth(2);
    const double x[] = {0, 10}, y[] = {0, 10};
    line->AddBlock(x, y);
    ASSERT_TRUE(plot->ReplotPending());
    const QImage taken = window.grab().toImage();
    QApplication::processEvents();
    EXPECT_GT(CountPixels(taken, qRgb(255, 0, 0)), plot->FieldRect().width());
    EXPECT_EQ(taken, window.grab().toImage());
}

// A plot squeezed to no height (a page laid out without room for it) paints nothing of zero
// size, whether it redraws or is asked for its picture, and shows its data once it has room.
TEST(PlotPicture, APlotWithoutHeightPaintsNothingUntilItHasRoom)
{
    const PaintMessages paint;
    QWidget window;
    window.resize(400, 300);
    window.show();
    QApplication::processEvents();
    auto *plot = new XYPlot(&window);
    plot->setGeometry(0, 0, 400, 0);
    plot->BottomAxis()->SetMinMax(0, 10);
    plot->LeftAxis()->SetMinMax(0, 10);
    plot->show();
    auto *line = new XYLine(plot);
    line->SetPenColor(PlotColors::Red);
    line->SetPenWidth(2);
    const double x[] = {0, 10}, y[] = {0, 10};
    line->AddBlock(x, y);
    QApplication::processEvents();
    plot->ReplotNow();
    EXPECT_TRUE(plot->ToImage().isNull());
    window.grab();
    EXPECT_TRUE(paint.Texts().isEmpty()) << paint.Joined().toStdString();

    plot->setGeometry(window.rect());
    QApplication::processEvents();
    EXPECT_GT(CountPixels(window.grab().toImage(), qRgb(255, 0, 0)), plot->FieldRect().width());
    EXPECT_TRUE(paint.Texts().isEmpty()) << paint.Joined().toStdString();
}

// The point marks of a series look as if each mark were painted on its own, however dense the
// series: a fast sensor puts dozens of points into each pixel column, and the plot draws
// only what can be seen of them. The reference paints every mark with a plain painter over
// the same plot drawn without marks.
TEST(PlotPicture, PointMarksLookAsIfEachWerePaintedAlone)
{
    const struct {
        const char *what;
        int points;
        XYLine::PointShape shape;
        bool smoothed; // a sparse series is smoothed; a dense one is not
    } cases[] = {
        {"a sparse series", 40, XYLine::Circle, true},
        {"circles, dozens of points per pixel column", 20000, XYLine::Circle, false},
        {"squares, dozens of points per pixel column", 20000, XYLine::Square, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        XYPlot plot;
        plot.resize(400, 300);
        plot.BottomAxis()->SetMinMax(0, 10);
        plot.LeftAxis()->SetMinMax(0, 10);
        auto *line = new XYLine(&plot);
        line->SetPenColor(PlotColors::Blue);
        line->SetPointShape(c.shape);
        line->SetPointSize(7);
        line->SetPointColor(PlotColors::Red);
        line->SetPointFillColor(PlotColors::Yellow);
        std::vector<double> x, y;
        for (int i = 0; i < c.points; ++i) {
            x.push_back(1 + 8.0 * i / c.points);
            // A slow wave with a fast ripple: the marks of a column spread over a few pixels.
            y.push_back(5 + 2 * std::sin(x.back()) + 0.05 * ((i * 7919) % 13 - 6));
        }
        line->AddBlock(x, y);
        line->SetPointsVisible(false);
        QImage expected = plot.ToImage().convertToFormat(QImage::Format_ARGB32);
        line->SetPointsVisible(true);
        const QImage drawn = plot.ToImage().convertToFormat(QImage::Format_ARGB32);
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing, c.smoothed);
            // The plot's painter draws smoothed shapes half a pixel down and to the right.
            if (c.smoothed)
                painter.translate(0.5, 0.5);
            painter.setPen(QPen(QColor(255, 0, 0), 1));
            painter.setBrush(QColor(255, 255, 0));
            for (size_t i = 0; i < x.size(); ++i) {
                const QPointF p(plot.BottomAxis()->ValueToPixel(x[i]), plot.LeftAxis()->ValueToPixel(y[i]));
                const QRectF mark(p.x() - 3.5, p.y() - 3.5, 7, 7);
                if (c.shape == XYLine::Circle)
                    painter.drawEllipse(mark);
                else
                    painter.drawRect(mark);
            }
        }
        ASSERT_EQ(drawn.size(), expected.size());
        // A pixel of a mark is red, yellow or a blend of the two; smoothed edges may go
        // either way.
        const auto ofMark = [](QRgb p) { return qRed(p) > 200 && qBlue(p) < 100; };
        int marked = 0, differing = 0;
        for (int row = 0; row < drawn.height(); ++row) {
            for (int column = 0; column < drawn.width(); ++column) {
                const bool expectedMark = ofMark(expected.pixel(column, row));
                marked += expectedMark ? 1 : 0;
                differing += expectedMark != ofMark(drawn.pixel(column, row)) ? 1 : 0;
            }
        }
        ASSERT_GT(marked, 500);
        // Whole-pixel placement may move a mark's edge by a pixel, nothing more.
        EXPECT_LT(differing, marked / 10) << marked;
    }
}
