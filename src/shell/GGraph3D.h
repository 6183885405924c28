#pragma once
// A surface graph z(x, y) drawn with OpenGL: the data grid as coloured quadrilaterals (or
// their outlines) inside a cube with coloured edges, ticks with labels along chosen cube
// edges, turned, moved and zoomed by keys, and a property window for the rest.
#include <QColor>
#include <QMatrix4x4>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPointer>
#include <vector>

class QOpenGLShaderProgram;
class TGG3DControl;

enum class GGraphCorner {
    GCorner000,
    GCorner001,
    GCorner010,
    GCorner011,
    GCorner100,
    GCorner101,
    GCorner110,
    GCorner111,
    GCornerNone
};
enum class GGraphAxis { GXAxis, GYAxis, GZAxis };

class TGGraph3D : public QOpenGLWidget, protected QOpenGLFunctions
{
    Q_OBJECT
public:
    explicit TGGraph3D(QWidget *parent = nullptr);
    ~TGGraph3D() override;

    GGraphCorner TickCorner = GGraphCorner::GCorner110;
    bool InvertX = false, InvertY = false, InvertZ = false;
    QColor DataColor1 = Qt::magenta;
    QColor DataColor2 = Qt::white;
    QColor XAxisColor = Qt::red;
    QColor YAxisColor = QColor(0, 255, 0);
    QColor ZAxisColor = Qt::blue;
    float Zoom = 1.0f;
    bool ShowAxes = true, ShowData = true, Fill = true;
    QColor BgColor = Qt::black;
    QColor TextColor = Qt::white;
    int ColorRepeats = 1;
    GGraphAxis ColorAxis = GGraphAxis::GZAxis;
    bool ListenKeyb = true, ListenMouse = true;
    bool CutPeriphery = false;
    // Fixed limits of x, y and z (index 0, 1, 2): minimum and maximum.
    bool FixMin[3] = {false, false, false};
    bool FixMax[3] = {false, false, false};
    double FixedMin[3] = {0, 0, 0};
    double FixedMax[3] = {0, 0, 0};

    // The data: z[i][j] over x[i] and y[j], drawn over the chosen index ranges. False (and
    // nothing changed) without z, its first row, x or y.
    bool SetData(const std::vector<std::vector<float>> &z, const std::vector<float> &x,
                 const std::vector<float> &y, int xFirst, int xLast, int xStep, int yFirst, int yLast,
                 int yStep);
    bool SetData(const std::vector<std::vector<float>> &z, const std::vector<float> &x, int nx,
                 const std::vector<float> &y, int ny);

    // The view: turns in degrees about the scene's axes, shifts, and the start position.
    void Rotate(int axis, float degrees);
    void Shift(float dx, float dy, float dz);
    void ResetView();
    void ShowProperties();
    // The index ranges in use.
    int First(int axis) const { return m_first[axis]; }
    int Last(int axis) const { return m_last[axis]; }
    int Step(int axis) const { return m_step[axis]; }
    void SetRange(int axis, int first, int last, int step);
    // Shows the failure box once when OpenGL could not be set up; true when it was.
    bool CheckSetup();
    // Whether OpenGL could be set up (false after the failure box).
    bool GLReady() const { return m_ready; }

    // Tests force the OpenGL set-up to fail with a hook that returns false.
    static void SetSetupHook(bool (*hook)());

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    std::vector<std::vector<float>> m_z;
    std::vector<float> m_x, m_y;
    int m_first[2] = {0, 0}, m_last[2] = {0, 0}, m_step[2] = {1, 1};
    QMatrix4x4 m_view;
    QOpenGLShaderProgram *m_program = nullptr;
    bool m_ready = false;
    bool m_failed = false;
    QPointer<TGG3DControl> m_control;
    QPointer<QWidget> m_listenedOwner;

    void drawTicks(const QMatrix4x4 &mvp, const double min[3], const double max[3], float edge);
    bool handleKey(QKeyEvent *event);
    // The box of a failed OpenGL set-up, shown once; nothing is drawn after it.
    void reportFailure();
};
