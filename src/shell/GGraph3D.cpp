/*
 * Draws a surface z over a grid of x and y values with OpenGL inside a cube of coloured edges,
 * with tick labels along chosen cube edges. SetData copies the grid and clamps the index ranges
 * through SetRange. paintGL walks those ranges to find each axis's limits, maps every point into
 * the cube, and builds line and triangle vertex lists for one small shader program; it then paints
 * tick labels over the image with QPainter. Rotate, Shift and ResetView change the shared view
 * matrix m_view, and key presses drive them through handleKey, both on the widget and, through an
 * event filter, on its top-level window. initializeGL sets m_ready on success or m_failed on
 * failure; paintGL draws nothing until m_ready, and m_failed keeps reportFailure from showing a
 * second box.
 */
#include "shell/GGraph3D.h"

#include "platform/widgets/MessageBox.h"
#include "shell/G3DControl.h"
#include "shell/Graph3DMath.h"

#include <QKeyEvent>
#include <QOpenGLShaderProgram>
#include <QPainter>
#include <QTimer>
#include <cmath>
#include <limits>

namespace
{
// When set, initializeGL calls it first and treats false as a failed set-up; null adds no check.
// There is one pointer for every graph in the process.
bool (*setupHook)() = nullptr;

// Passes each vertex's colour through unchanged and places the vertex by the single mvp matrix,
// with no lighting.
const char *kVertexShader = R"(
attribute highp vec3 position;
attribute lowp vec3 colour;
uniform highp mat4 mvp;
varying lowp vec3 shade;
void main() { shade = colour; gl_Position = mvp * vec4(position, 1.0); }
)";
// Each fragment takes the interpolated vertex colour at full opacity.
const char *kFragmentShader = R"(
varying lowp vec3 shade;
void main() { gl_FragColor = vec4(shade, 1.0); }
)";

// The fields are interleaved: paintGL points the position and colour attributes at x and r with a
// stride of sizeof(Vertex), so their order and packing matter.
struct Vertex {
    float x, y, z, r, g, b;
};

void add(std::vector<Vertex> &vertices, const QVector3D &p, const QColor &c)
{
    // QColor gives each component as a fraction 0..1, which is what the shader's colour attribute
    // expects.
    vertices.push_back({p.x(), p.y(), p.z(), float(c.redF()), float(c.greenF()), float(c.blueF())});
}

// Position of a value within [min, max] on the cube edge, from -edge/2 to edge/2.
float place(double v, double min, double max, float edge)
{
    // Example: v = 5 in [0, 10] with edge 2.6 gives (0.5 - 0.5) * 2.6 = 0, and v = 10 gives 1.3.
    // In paintGL, min and max come from GraphAxisLimits, which keeps them apart; when they are
    // swapped for an inverted axis, low values land at the positive end.
    return float((v - min) / (max - min) - 0.5) * edge;
}
} // namespace

// Only graphs whose initializeGL runs after this call see the new hook.
void TGGraph3D::SetSetupHook(bool (*hook)())
{
    setupHook = hook;
}

TGGraph3D::TGGraph3D(QWidget *parent) : QOpenGLWidget(parent)
{
    // Strong focus lets the widget take keys after a click or Tab, so handleKey receives them
    // directly.
    setFocusPolicy(Qt::StrongFocus);
    resize(200, 200);
    // Puts m_view at its starting position before the first paint.
    ResetView();
}

TGGraph3D::~TGGraph3D()
{
    // The program holds GL objects, so it is deleted with this widget's context current; without a
    // program there is nothing to release.
    if (m_program) {
        makeCurrent();
        delete m_program;
        doneCurrent();
    }
    // m_control is a QPointer: if the property window was already destroyed, data() is null and
    // the delete does nothing.
    delete m_control.data();
}

bool TGGraph3D::SetData(const std::vector<std::vector<float>> &z, const std::vector<float> &x,
                        const std::vector<float> &y, int xFirst, int xLast, int xStep, int yFirst, int yLast,
                        int yStep)
{
    // Rejects the data before any member is touched, so a failed call leaves the old grid and
    // ranges in place.
    if (z.empty() || z.front().empty() || x.empty() || y.empty())
        return false;
    m_z = z;
    m_x = x;
    m_y = y;
    // SetRange measures against m_x, m_y and m_z, so the new data must be stored before the ranges
    // are clamped.
    SetRange(0, xFirst, xLast, xStep);
    SetRange(1, yFirst, yLast, yStep);
    return true;
}

bool TGGraph3D::SetData(const std::vector<std::vector<float>> &z, const std::vector<float> &x, int nx,
                        const std::vector<float> &y, int ny)
{
    // The counts become index ranges 0..n-1 with step 1; for example nx = 5 gives 0..4, which
    // SetRange then clamps to the data's sizes.
    return SetData(z, x, y, 0, nx - 1, 1, 0, ny - 1, 1);
}

void TGGraph3D::SetRange(int axis, int first, int last, int step)
{
    // The x range is limited by both x's length and z's row count; the y range by y's length and
    // the shortest z row. This keeps every m_x[i], m_y[j] and m_z[i][j] read in paintGL in bounds.
    // Example: 10 x values and 8 rows give size 8, so last = 20 becomes 7.
    int size = axis == 0 ? int(qMin(m_x.size(), m_z.size())) : int(m_y.size());
    if (axis == 1)
        for (const auto &row : m_z)
            size = qMin(size, int(row.size()));
    const tGraphIndexRange range = ClampGraphIndexRange(first, last, step, size);
    m_first[axis] = range.First;
    m_last[axis] = range.Last;
    m_step[axis] = range.Step;
    // Only schedules a repaint; the new range takes effect in the next paintGL.
    update();
}

void TGGraph3D::ResetView()
{
    // Builds the start view: the cube is turned -45° about y and tilted 45° about x about its own
    // centre, then set 8 units in front of the eye and 0.5 below it.
    m_view.setToIdentity();
    m_view.translate(0, -0.5f, -8);
    m_view.rotate(45, 1, 0, 0);
    m_view.rotate(-45, 0, 1, 0);
    update();
}

void TGGraph3D::Rotate(int axis, float degrees)
{
    QMatrix4x4 turn;
    // Axis 0, 1 and 2 turn about the scene's x, y and z, in eye coordinates, because the turn is
    // applied in front of m_view.
    turn.rotate(degrees, axis == 0 ? 1 : 0, axis == 1 ? 1 : 0, axis == 2 ? 1 : 0);
    // Turns about the cube's centre, as seen on the screen.
    QMatrix4x4 moved;
    moved.translate(0, -0.5f, -8);
    // Conjugating by the ResetView translation moves the pivot to the eye-space point (0, -0.5,
    // -8), turns there, and moves back. Without this the cube would swing about the eye. After a
    // Shift the pivot stays at that fixed point.
    m_view = moved * turn * moved.inverted() * m_view;
    update();
}

void TGGraph3D::Shift(float dx, float dy, float dz)
{
    QMatrix4x4 shift;
    shift.translate(dx, dy, dz);
    // Multiplying in front applies the shift in eye coordinates, so it moves along the screen's
    // axes whatever the current turn; dz moves toward or away from the eye.
    m_view = shift * m_view;
    update();
}

void TGGraph3D::initializeGL()
{
    initializeOpenGLFunctions();
    // The program is created before the checks so the destructor can delete it whether or not
    // set-up succeeds.
    m_program = new QOpenGLShaderProgram;
    // The conditions short-circuit in order: hook, context validity, vertex shader, fragment
    // shader, link; the first failure skips the rest.
    const bool ok = (!setupHook || setupHook()) && context() && context()->isValid() &&
                    m_program->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader) &&
                    m_program->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader) &&
                    m_program->link();
    if (!ok) {
        // Setting m_failed before the box keeps reportFailure from showing it a second time.
        m_failed = true;
        ShowMessageCaptioned(this, QStringLiteral("Error initializining OpenGL"),
                             QStringLiteral("GGraph3D Error"), QMessageBox::Critical);
        return;
    }
    // m_ready is the only flag paintGL and CheckSetup test for a usable program.
    m_ready = true;
    // With depth testing on, nearer quads hide farther ones; paintGL clears the depth buffer on
    // every frame.
    glEnable(GL_DEPTH_TEST);
}

// paintGL takes the aspect ratio from width() and height() each frame, so a resize needs no work
// here.
void TGGraph3D::resizeGL(int, int) {}

bool TGGraph3D::CheckSetup()
{
    // isValid() is false when no context could be created, in which case initializeGL may never
    // run, so the failure box is raised from here instead. If initializeGL ran and failed,
    // m_failed is already set and reportFailure returns at once.
    if (!m_ready && !isValid())
        reportFailure();
    return m_ready;
}

void TGGraph3D::reportFailure()
{
    if (m_failed)
        return;
    m_failed = true;
    ShowMessageCaptioned(this, QStringLiteral("Error initializining OpenGL"),
                         QStringLiteral("GGraph3D Error"), QMessageBox::Critical);
}

void TGGraph3D::paintGL()
{
    // Before a successful set-up m_program may be unlinked, so nothing is drawn at all.
    if (!m_ready)
        return;
    // Limits over the chosen index ranges; an unfixed limit becomes the fixed value kept.
    double lo[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                    std::numeric_limits<double>::max()};
    // Starting each low at the largest double and each high at its negation lets the first point
    // set both.
    double hi[3] = {-lo[0], -lo[1], -lo[2]};
    // The !m_z.empty() test keeps the loop off m_x and m_z before any SetData, when the ranges are
    // still 0..0.
    for (int i = m_first[0]; !m_z.empty() && i <= m_last[0]; i += m_step[0])
        for (int j = m_first[1]; j <= m_last[1]; j += m_step[1]) {
            const double v[3] = {m_x[i], m_y[j], m_z[i][j]};
            for (int a = 0; a < 3; ++a) {
                lo[a] = qMin(lo[a], v[a]);
                hi[a] = qMax(hi[a], v[a]);
            }
        }
    double min[3], max[3];
    const bool invert[3] = {InvertX, InvertY, InvertZ};
    bool anyFixed = false;
    for (int a = 0; a < 3; ++a) {
        // With no points, low stays above high; both become 0, and GraphAxisLimits then widens the
        // range to a tiny positive width.
        if (lo[a] > hi[a])
            lo[a] = hi[a] = 0;
        anyFixed = anyFixed || FixMin[a] || FixMax[a];
        const tGraphAxisLimits limits =
            GraphAxisLimits(lo[a], hi[a], FixMin[a], FixedMin[a], FixMax[a], FixedMax[a], invert[a]);
        min[a] = limits.Min;
        max[a] = limits.Max;
        // An unfixed limit is written back as the value shown. On an inverted axis, limits.Min
        // holds the larger value after the swap, so storing Max there keeps FixedMin the lower
        // bound: data 2..8 inverted gives limits {8, 2}, FixedMin 2, FixedMax 8.
        if (!FixMin[a])
            FixedMin[a] = invert[a] ? limits.Max : limits.Min;
        if (!FixMax[a])
            FixedMax[a] = invert[a] ? limits.Min : limits.Max;
    }
    // Cutting only applies when some limit is fixed; with all limits computed, every point already
    // lies inside them.
    const bool cutting = CutPeriphery && anyFixed;

    glClearColor(BgColor.redF(), BgColor.greenF(), BgColor.blueF(), 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    QMatrix4x4 projection;
    // A 45° vertical field of view, near plane 0.1 and far plane 500; qMax guards the aspect ratio
    // against a zero height.
    projection.perspective(45, float(width()) / float(qMax(1, height())), 0.1f, 500);
    const QMatrix4x4 mvp = projection * m_view;
    // The data and the axis cube share this edge, so Zoom scales both: Zoom 1.5 gives an edge of
    // 3.9.
    const float edge = 2.6f * Zoom;
    // Data y along the scene's x, data z upward, data x along the scene's z.
    auto scene = [&](double x, double y, double z) {
        // On an inverted axis min is above max, so place runs from +edge/2 down to -edge/2.
        return QVector3D(place(y, min[1], max[1], edge), place(z, min[2], max[2], edge),
                         place(x, min[0], max[0], edge));
    };

    std::vector<Vertex> lines, triangles;
    if (ShowAxes) {
        // Each of the two loops runs over -1 and +1, giving four parallel edges per direction and
        // twelve in all, each pushed as an endpoint pair for GL_LINES.
        const float h = edge / 2;
        for (int a = -1; a <= 1; a += 2)
            for (int b = -1; b <= 1; b += 2) {
                add(lines, {-h, a * h, b * h}, YAxisColor); // along the data y
                add(lines, {h, a * h, b * h}, YAxisColor);
                add(lines, {a * h, b * h, -h}, XAxisColor); // along the data x
                add(lines, {a * h, b * h, h}, XAxisColor);
                add(lines, {a * h, -h, b * h}, ZAxisColor); // along the data z
                add(lines, {a * h, h, b * h}, ZAxisColor);
            }
    }
    if (ShowData && !m_z.empty()) {
        // GXAxis, GYAxis and GZAxis convert to 0, 1 and 2, matching the x, y, z order of v below.
        const int colourAxis = int(ColorAxis);
        auto colour = [&](double x, double y, double z) {
            const double v[3] = {x, y, z};
            // r is the vertex's fraction along the chosen axis's shown range: z limits 0..10 and z
            // = 2.5 give r = 0.25. On an inverted axis it runs from 0 at the upper value.
            const double r = (v[colourAxis] - min[colourAxis]) / (max[colourAxis] - min[colourAxis]);
            return GraphVertexColor(r, ColorRepeats, DataColor1, DataColor2);
        };
        auto inside = [&](double x, double y, double z) {
            const double v[3] = {x, y, z};
            // The product (v - min)(v - max) is negative between the limits and grows outside
            // them. A point is dropped once the product reaches 1% of the range squared, which
            // also keeps a thin margin outside. With limits 0..10 the threshold is 1: v = 10.09
            // gives 0.908 and is kept, while v = 10.1 gives 1.01 and is dropped.
            for (int a = 0; a < 3; ++a)
                if ((v[a] - FixedMin[a]) * (v[a] - FixedMax[a]) >=
                    0.01 * (FixedMax[a] - FixedMin[a]) * (FixedMax[a] - FixedMin[a]))
                    return false;
            return true;
        };
        // A quad starts only where a full step fits before the last index: first 0, last 5, step 2
        // gives quads at 0 and 2, reaching index 4, so index 5 is not drawn.
        for (int i = m_first[0]; i + m_step[0] <= m_last[0]; i += m_step[0])
            for (int j = m_first[1]; j + m_step[1] <= m_last[1]; j += m_step[1]) {
                // The four corners go round the quad: (i, j), (i+s, j), (i+s, j+t), (i, j+t).
                const int is[4] = {i, i + m_step[0], i + m_step[0], i};
                const int js[4] = {j, j, j + m_step[1], j + m_step[1]};
                // Only the first corner is tested, so a quad is kept or dropped whole.
                if (cutting && !inside(m_x[i], m_y[j], m_z[i][j]))
                    continue;
                QVector3D p[4];
                QColor c[4];
                for (int k = 0; k < 4; ++k) {
                    p[k] = scene(m_x[is[k]], m_y[js[k]], m_z[is[k]][js[k]]);
                    c[k] = colour(m_x[is[k]], m_y[js[k]], m_z[is[k]][js[k]]);
                }
                if (Fill) {
                    // Two triangles, 0-1-2 and 0-2-3, share the diagonal from corner 0 to corner 2
                    // and cover the quad.
                    for (int k : {0, 1, 2, 0, 2, 3})
                        add(triangles, p[k], c[k]);
                } else {
                    // Each quad emits its four edges on its own, so edges shared with neighbours
                    // are drawn twice.
                    for (int k = 0; k < 4; ++k) {
                        add(lines, p[k], c[k]);
                        add(lines, p[(k + 1) % 4], c[(k + 1) % 4]);
                    }
                }
            }
    }
    m_program->bind();
    m_program->setUniformValue("mvp", mvp);
    const int position = m_program->attributeLocation("position");
    const int colour = m_program->attributeLocation("colour");
    m_program->enableAttributeArray(position);
    m_program->enableAttributeArray(colour);
    // Triangles are drawn before lines. The attribute arrays point straight into these local
    // vectors, which stay alive through each glDrawArrays.
    for (const auto &[vertices, mode] : {std::pair{&triangles, GL_TRIANGLES}, std::pair{&lines, GL_LINES}}) {
        // Skipping empty lists avoids calling front() on an empty vector.
        if (vertices->empty())
            continue;
        m_program->setAttributeArray(position, GL_FLOAT, &vertices->front().x, 3, sizeof(Vertex));
        m_program->setAttributeArray(colour, GL_FLOAT, &vertices->front().r, 3, sizeof(Vertex));
        glDrawArrays(mode, 0, GLsizei(vertices->size()));
    }
    m_program->disableAttributeArray(position);
    m_program->disableAttributeArray(colour);
    m_program->release();
    // Labels are painted last with QPainter, so they lie over the GL image.
    if (TickCorner != GGraphCorner::GCornerNone)
        drawTicks(mvp, min, max, edge);
}

void TGGraph3D::drawTicks(const QMatrix4x4 &mvp, const double min[3], const double max[3], float edge)
{
    const int corner = int(TickCorner);
    // The corner's bits choose the cube edge each axis's ticks run along: bit 2 for the
    // data x end, bit 1 for y, bit 0 for z.
    const float h = edge / 2;
    // Example: the default GCorner110 (6) gives at = {+h, +h, -h}, so the data x ticks run along
    // scene z at scene x = +h and scene y = -h, the bottom edge.
    const float at[3] = {corner & 4 ? h : -h, corner & 2 ? h : -h, corner & 1 ? h : -h};
    QPainter painter(this);
    painter.setPen(TextColor);
    painter.setFont(QFont(QStringLiteral("Times New Roman"), 8));
    auto project = [&](const QVector3D &p) {
        // The projected point lies in normalised device coordinates -1..1; pixels follow with y
        // flipped, since widget y grows downward. For example, (0, 0) lands at the widget's
        // centre.
        const QVector3D n = mvp.map(p);
        return QPointF((n.x() + 1) / 2 * width(), (1 - n.y()) / 2 * height());
    };
    for (int a = 0; a < 3; ++a) {
        // Ticks are generated over the ascending span, but placed with the possibly swapped min
        // and max, so an inverted axis shows mirrored label positions.
        const double lowest = qMin(min[a], max[a]), highest = qMax(min[a], max[a]);
        const double step = GraphTickStep(lowest, highest);
        for (double tick : GraphTicks(lowest, highest)) {
            const float s = place(tick, min[a], max[a], edge);
            // Scene axes: data x -> scene z, data y -> scene x, data z -> scene y.
            QVector3D p = a == 0   ? QVector3D(at[1], at[2], s)
                          : a == 1 ? QVector3D(s, at[2], at[0])
                                   : QVector3D(at[1], s, at[0]);
            // Passing the step lets a tick that should be zero but carries rounding noise print as
            // "0".
            painter.drawText(project(p), GraphTickLabel(tick, step));
        }
    }
}

bool TGGraph3D::handleKey(QKeyEvent *event)
{
    // With keys off, handleKey returns false and the event goes on to the base class or the
    // window.
    if (!ListenKeyb)
        return false;
    const bool alt = event->modifiers() & Qt::AltModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    // Alt scales every move to a tenth: turns of 1° instead of 10°, shifts of 0.02 instead of 0.2.
    const float unit = alt ? 0.1f : 1.0f;
    const int key = event->key();
    struct Move {
        int keys[2];
        int axis;
        int sign;
    };
    // PageUp/9 and Home/7 turn about scene x, PageDown/3 and End/1 about scene z, and Left/4 and
    // Right/6 about scene y. Each navigation key is paired with the digit in the same
    // numeric-keypad position, so either key state works.
    const Move moves[] = {
        {{Qt::Key_PageUp, Qt::Key_9}, 0, 1},   {{Qt::Key_Home, Qt::Key_7}, 0, -1},
        {{Qt::Key_PageDown, Qt::Key_3}, 2, 1}, {{Qt::Key_End, Qt::Key_1}, 2, -1},
        {{Qt::Key_Left, Qt::Key_4}, 1, -1},    {{Qt::Key_Right, Qt::Key_6}, 1, 1},
    };
    for (const Move &m : moves) {
        if (key != m.keys[0] && key != m.keys[1])
            continue;
        // Ctrl shifts along the same axis instead of turning: Ctrl+Alt+PageUp gives Shift(0.02, 0,
        // 0).
        if (ctrl) {
            const float d = 0.2f * unit * m.sign;
            Shift(m.axis == 0 ? d : 0, m.axis == 1 ? d : 0, m.axis == 2 ? d : 0);
        } else {
            Rotate(m.axis, 10 * unit * m.sign);
        }
        // Rotate and Shift already request the repaint, so this branch returns before the update
        // below.
        return true;
    }
    // The remaining keys change properties directly. Delete or the keypad point steps TickCorner
    // through all nine values, with GCornerNone between GCorner111 and GCorner000: 7 goes to 8,
    // and 8 goes to 0.
    if (key == Qt::Key_Clear || key == Qt::Key_5)
        InvertY = !InvertY;
    else if (key == Qt::Key_Up || key == Qt::Key_8)
        InvertX = !InvertX;
    else if (key == Qt::Key_Down || key == Qt::Key_2)
        InvertZ = !InvertZ;
    else if (key == Qt::Key_Delete || (keypad && key == Qt::Key_Period))
        TickCorner = GGraphCorner((int(TickCorner) + 1) % 9);
    else if (key == Qt::Key_Asterisk) {
        // Asterisk restores both the zoom and the start view.
        Zoom = 1;
        ResetView();
    } else if (key == Qt::Key_Plus)
        Zoom += alt ? 0.01f : 0.1f;
    else if (key == Qt::Key_Minus)
        Zoom -= alt ? 0.01f : 0.1f;
    else if (key == Qt::Key_Slash)
        Fill = !Fill;
    else if (key == Qt::Key_Enter || key == Qt::Key_Return)
        ShowProperties();
    else
        return false;
    // One repaint for every property the keys changed.
    update();
    return true;
}

void TGGraph3D::keyPressEvent(QKeyEvent *event)
{
    // Keys the graph does not use go to the base class, so parents still receive them.
    if (!handleKey(event))
        QOpenGLWidget::keyPressEvent(event);
}

void TGGraph3D::showEvent(QShowEvent *event)
{
    QOpenGLWidget::showEvent(event);
    // A platform without OpenGL never gets as far as the set-up: it fails the same way.
    QTimer::singleShot(0, this, [this] { CheckSetup(); });
    // The owner form's keys reach the graph too, and hiding it hides the property window.
    QWidget *owner = window();
    // Remembering the owner keeps repeated shows from installing the filter twice; a top-level
    // graph needs no filter, since it already receives its own keys.
    if (owner != this && owner != m_listenedOwner) {
        owner->installEventFilter(this);
        m_listenedOwner = owner;
    }
}

bool TGGraph3D::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_listenedOwner) {
        // Only keys that arrive while the graph lacks focus are handled here; with focus,
        // keyPressEvent already took them, and handling them again would apply each move twice.
        // Returning false lets the form see the key as well.
        if (event->type() == QEvent::KeyPress && !hasFocus() && handleKey(static_cast<QKeyEvent *>(event)))
            return false; // the form's own handler runs afterwards
        // Hiding the form also hides the property window, if one exists.
        if (event->type() == QEvent::Hide && m_control)
            m_control->hide();
    }
    return QOpenGLWidget::eventFilter(watched, event);
}

void TGGraph3D::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The double click is still passed on to the base class afterwards.
    if (ListenMouse)
        ShowProperties();
    QOpenGLWidget::mouseDoubleClickEvent(event);
}

void TGGraph3D::ShowProperties()
{
    // Created once, as a child of the graph; if that window has been destroyed, the QPointer is
    // null and a new one is made.
    if (!m_control)
        m_control = new TGG3DControl(this);
    // Place runs before show, and raise brings an already open window to the front.
    m_control->Place();
    m_control->show();
    m_control->raise();
}
