/*
 * Checks the 3D graph's helpers for axis limits, ticks, labels, vertex colours and index ranges.
 * It then tests the graph widget's data clamping, its keyboard toggles and its one-time OpenGL
 * failure box, takes a rendered screenshot where OpenGL exists, and checks the shaped button's
 * mask region and state changes. The widget tests use ShellFixture's BoxRecorder to catch message
 * boxes.
 */
#include "ShellFixture.h"
#include "shell/GGraph3D.h"
#include "shell/Graph3DMath.h"
#include "shell/ksButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

TEST(Graph3DMath, LimitsTicksLabelsColoursAndRanges)
{
    // Equal values still give a range; fixed limits replace computed ones; inversion swaps.
    tGraphAxisLimits flat = GraphAxisLimits(5, 5, false, 0, false, 0, false);
    EXPECT_DOUBLE_EQ(flat.Min, 5);
    // With min equal to max, the maximum is raised by a relative and an absolute amount: 5 +
    // 0.00005 + 0.0000001 = 5.0000501.
    EXPECT_NEAR(flat.Max, 5 + 5 * 0.00001 + 0.0000001, 1e-12);
    // The fixed -3 replaces the computed minimum of -1, and inversion then swaps the ends, so Min
    // is 1 and Max is -3.
    tGraphAxisLimits fixed = GraphAxisLimits(-1, 1, true, -3, false, 0, true);
    EXPECT_DOUBLE_EQ(fixed.Min, 1);
    EXPECT_DOUBLE_EQ(fixed.Max, -3);

    const struct {
        double min, max, step;
        size_t ticks;
    } steps[] = {
        {0, 10, 2, 6}, {0, 1, 0.2, 6}, {-3.7, 12.1, 2, 8}, {0, 0.003, 0.0005, 7}, {100, 900, 100, 9}};
    for (const auto &s : steps) {
        EXPECT_DOUBLE_EQ(GraphTickStep(s.min, s.max), s.step) << s.min << ".." << s.max;
        const std::vector<double> ticks = GraphTicks(s.min, s.max);
        EXPECT_EQ(ticks.size(), s.ticks) << s.min << ".." << s.max;
        // The first tick may not fall below the range minimum beyond rounding.
        EXPECT_GE(ticks.front(), s.min - 1e-12);
    }
    // The range here is 0..100, and it must not yield more than a hundred ticks.
    EXPECT_EQ(GraphTicks(0, 1e9 * 1e-7).size() <= 100, true);

    const struct {
        double value, step;
        const char *label;
    } labels[] = {{0.00001, 1, "0"},          {0.005, 0.001, "0.005"}, {123456, 10000, "1.23e+05"},
                  {12345.5, 1000, "12345.5"}, {2.5, 0.5, "2.5"},       {10, 2, "10"},
                  {-0.25, 0.05, "-0.25"},     {1500, 500, "1500"}};
    for (const auto &l : labels)
        EXPECT_EQ(GraphTickLabel(l.value, l.step), QString::fromLatin1(l.label)) << l.value;

    const QColor a(255, 0, 255), b(255, 255, 255);
    EXPECT_EQ(GraphVertexColor(0, 1, a, b), a);
    EXPECT_EQ(GraphVertexColor(1, 1, a, b), b);
    // Halfway between 0 and 255 rounds up to 128 on green, while red and blue, equal in both
    // colours, stay at 255.
    EXPECT_EQ(GraphVertexColor(0.5, 1, a, b), QColor(255, 128, 255));
    EXPECT_EQ(GraphVertexColor(1, 2, a, b), a); // two repeats fold back to the first colour

    // A first index of -3 clamps to 0, a last index of 100 clamps to 9 (the final index of ten
    // items), and the step comes back as 1.
    const tGraphIndexRange range = ClampGraphIndexRange(-3, 100, 0, 10);
    EXPECT_EQ(range.First, 0);
    EXPECT_EQ(range.Last, 9);
    EXPECT_EQ(range.Step, 1);
}

TEST(Graph3D, DataKeysAndTheOpenGLFailureBox)
{
    BoxRecorder boxes;
    TGGraph3D graph;
    // An empty height grid is refused.
    EXPECT_FALSE(graph.SetData({}, {1}, {1}, 0, 0, 1, 0, 0, 1));
    const std::vector<std::vector<float>> z{{1, 2, 3}, {2, 3, 4}};
    // Out-of-range indices come back clamped: with two rows the requested last index of 5 ends at
    // 1, the zero step becomes 1, and -1 on the other axis becomes 0.
    EXPECT_TRUE(graph.SetData(z, {0, 1}, {0, 1, 2}, 0, 5, 0, -1, 2, 0));
    EXPECT_EQ(graph.Last(0), 1);
    EXPECT_EQ(graph.Step(0), 1);
    EXPECT_EQ(graph.First(1), 0);

    auto press = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&graph, &event);
    };
    // Each Delete advances the tick corner, and two presses from the start reach no corner at all.
    press(Qt::Key_Delete);
    EXPECT_EQ(graph.TickCorner, GGraphCorner::GCorner111);
    press(Qt::Key_Delete);
    EXPECT_EQ(graph.TickCorner, GGraphCorner::GCornerNone);
    press(Qt::Key_Slash, Qt::KeypadModifier);
    EXPECT_FALSE(graph.Fill);
    // Keypad plus multiplies the zoom by 1.1, and keypad asterisk resets it to 1.
    press(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_FLOAT_EQ(graph.Zoom, 1.1f);
    press(Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_FLOAT_EQ(graph.Zoom, 1.0f);
    press(Qt::Key_8);
    EXPECT_TRUE(graph.InvertX);

    // The hook makes setup report failure, so the error box path runs without a real OpenGL fault.
    TGGraph3D::SetSetupHook([] { return false; });
    // Not shown: the offscreen platform cannot show an OpenGL widget at all.
    graph.resize(200, 200);
    graph.grabFramebuffer(); // sets OpenGL up
    EXPECT_FALSE(graph.CheckSetup());
    EXPECT_FALSE(graph.CheckSetup()); // the box comes once
    // Clearing the hook keeps later tests from inheriting the forced failure.
    TGGraph3D::SetSetupHook(nullptr);
    ASSERT_FALSE(BoxRecorder::boxes().isEmpty());
    EXPECT_EQ(BoxRecorder::boxes().first().text, QStringLiteral("Error initializining OpenGL"));
    EXPECT_EQ(BoxRecorder::boxes().first().caption, QStringLiteral("GGraph3D Error"));
    EXPECT_EQ(BoxRecorder::boxes().size(), 1);
}

// Under a display with OpenGL (xvfb-run with Mesa) this leaves a picture of a surface; the
// offscreen platform has no OpenGL, so there it is skipped.
TEST(Graph3D, ScreenshotWhereOpenGLIsThere)
{
    BoxRecorder boxes;
    TGGraph3D graph;
    std::vector<std::vector<float>> z(30, std::vector<float>(30));
    std::vector<float> x(30), y(30);
    for (int i = 0; i < 30; ++i) {
        // Both axes run from 0 to 5.8 in steps of 0.2, and the heights follow sin(x)·cos(y).
        x[i] = y[i] = float(i) / 5;
        for (int j = 0; j < 30; ++j)
            z[i][j] = std::sin(i / 5.0f) * std::cos(j / 5.0f);
    }
    ASSERT_TRUE(graph.SetData(z, x, 30, y, 30));
    graph.resize(500, 500);
    const QImage picture = graph.grabFramebuffer();
    // GLReady is read after the grab, because the grab is what sets OpenGL up.
    if (!graph.GLReady())
        GTEST_SKIP() << "no OpenGL on this platform";
    QDir().mkpath(QStringLiteral(VELTRIN_TEST_BIN_DIR "/screenshots"));
    picture.save(QStringLiteral(VELTRIN_TEST_BIN_DIR "/screenshots/graph3d.png"));
    int coloured = 0;
    // Every fifth pixel in each direction is sampled, giving 100 by 100 samples on 500 by 500, so
    // more than 500 non-black samples means over five percent of the picture is drawn.
    for (int py = 0; py < picture.height(); py += 5)
        for (int px = 0; px < picture.width(); px += 5)
            coloured += picture.pixelColor(px, py) != QColor(Qt::black);
    EXPECT_GT(coloured, 500);
}

TEST(ShapedButton, MaskRegionAndStates)
{
    QImage mask(4, 2, QImage::Format_RGB888);
    mask.fill(Qt::white); // the bottom-left pixel's colour is the background
    mask.setPixelColor(1, 0, Qt::black);
    mask.setPixelColor(2, 1, Qt::red);
    // Only pixels whose colour differs from the background become region cells, in the mask's own
    // pixel coordinates.
    EXPECT_EQ(ButtonMaskRegion(mask, QSize(4, 2), QSize(100, 50)), QRegion(1, 0, 1, 1) + QRegion(2, 1, 1, 1));
    QImage blank(4, 2, QImage::Format_RGB888);
    blank.fill(Qt::green);
    EXPECT_TRUE(ButtonMaskRegion(blank, QSize(4, 2), QSize(100, 50)).isEmpty());
    // Without a mask image the region covers the button, limited on each axis by the smaller of
    // the two sizes: 30 by 50 here.
    EXPECT_EQ(ButtonMaskRegion(QImage(), QSize(30, 80), QSize(100, 50)), QRegion(0, 0, 30, 50));

    QWidget parent;
    parent.resize(120, 70);
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, Qt::yellow);
    parent.setPalette(palette);
    TksButton button(&parent);
    QPixmap glyph(100, 50);
    glyph.fill(Qt::blue);
    button.GlyphPassive = button.GlyphActive = button.GlyphPushed = button.GlyphDisabled = glyph;
    // A mask that leaves nothing shows nothing, though the window system would take an
    // empty region as no mask at all.
    button.SetMask(blank.scaled(100, 50));
    parent.show();
    EXPECT_TRUE(button.Region().isEmpty());
    // The parent's yellow shows through the empty mask, and the blue glyph appears once the mask
    // is removed.
    EXPECT_EQ(parent.grab().toImage().pixelColor(10, 10), QColor(Qt::yellow));
    button.SetMask(QImage());
    EXPECT_EQ(parent.grab().toImage().pixelColor(10, 10), QColor(Qt::blue));

    int clicks = 0;
    QObject::connect(&button, &TksButton::clicked, [&] { ++clicks; });
    // Entering makes the button Active, pressing makes it Pushed, and releasing over it returns it
    // to Active and emits one click.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(button.CurrentState(), TksButton::State::Active);
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&button, &down);
    EXPECT_EQ(button.CurrentState(), TksButton::State::Pushed);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(&button, &up);
    EXPECT_EQ(button.CurrentState(), TksButton::State::Active);
    EXPECT_EQ(clicks, 1);
    // Re-enabling lands on Passive rather than the earlier Active.
    button.setEnabled(false);
    EXPECT_EQ(button.CurrentState(), TksButton::State::Disabled);
    button.setEnabled(true);
    EXPECT_EQ(button.CurrentState(), TksButton::State::Passive);
}
