#pragma once
// What the oscilloscope windows share: one plot with one or two traces and their zero
// lines, the time and level markers, the readout label, the point button, the buffer that
// assembles sweeps from the stream, and the zoom history. The windows add their sensor's
// commands, settings dialogs, units and readouts.
#include "measure/DatMeasureMDIFM.h"
#include "sensors/scopes/SweepAssembler.h"

#include <functional>

class LineMarker;
class PlotAxis;
class QCheckBox;
class QComboBox;
class tNameValueList;
class QAction;
class QLabel;
class QPushButton;
class QToolButton;
class XYLine;
class XYPlot;

class TfmScopeWindow : public TfmDatMeasureMDI
{
    Q_OBJECT
public:
    XYPlot *Plot0 = nullptr;
    XYLine *Line0 = nullptr;
    XYLine *Line1 = nullptr;              // second trace; null in single-trace windows
    LineMarker *ZeroLine0 = nullptr;      // drawn behind the traces
    LineMarker *ZeroLine1 = nullptr;      // null in single-trace windows
    LineMarker *LineMarker0 = nullptr;    // yellow time marker; Tag = its point index
    LineMarker *StaticMarker0 = nullptr;  // lime reference
    LineMarker *hLineMarker0 = nullptr;   // fuchsia level marker
    LineMarker *hStaticMarker0 = nullptr; // blue level marker
    QLabel *lbData = nullptr;
    QToolButton *sbMarker = nullptr; // down: clicks place the level markers
    QPushButton *bb0 = nullptr;      // point to the processing table; shown while idle

    SweepAssembler Sweeps;
    // Whether the MIN_VALUE=?/MAX_VALUE=? replies set the Y range (the single-trace windows;
    // the sweep windows read their channels' limits by other commands).
    bool TakesLimits = false;

    bool Measuring() const { return m_measuring; }
    // A click at plot pixel (x, y).
    virtual void Plot0MouseUp(Qt::MouseButton button, int x, int y) = 0;
    // The point button.
    virtual void bb0Click() = 0;
    void OnGetMinValue(const QString &command, const QString &reply, bool &handled) override;
    void OnGetMaxValue(const QString &command, const QString &reply, bool &handled) override;
    void Plot0DblClick();
    void Plot0AxisZoom(PlotAxis *axis);
    // Keeps bb0 (and the windows' other point buttons) at the plot's top right corner.
    virtual void FormResize();

protected:
    TfmScopeWindow(int traces, QWidget *parent);

    QString Formatted(const QString &pattern, double value) const;
    // Every action of the window.
    void SetActionsEnabled(bool on);
    // The part of a start and a stop every oscilloscope window does.
    void BeginRun();
    void EndRun();
    // Hidden, at 0, tag 0.
    static void ResetMarker(LineMarker *marker);
    // Replaces a trace by a sweep: point i at i x period / 1000 ms.
    void DrawTrace(XYLine *line, const std::vector<double> &heights);
    // The period action runs `execute` (the window's own handler) instead of the base's.
    void TakeOverFreqAction(const std::function<void()> &execute);
    // Adds an action on the window's tool bar.
    QAction *AddToolAction(const char *name, const QString &caption, const QString &hint);
    // Index of the point of `line` nearest to the pixel column x; -1 without points.
    int NearestPoint(XYLine *line, int x) const;
    double PlotX(int x) const;
    double PlotY(int y) const;
    // A click with the level markers on: the left button sets the level marker, the right one
    // the reference level, at plot height y; the label shows the value there, or the difference
    // of the two when both are set. `valueOf` turns a height into the shown value (the height
    // itself when empty).
    void LevelMarkerClick(Qt::MouseButton button, double y, const QString &caption,
                          const std::function<double(double)> &valueOf = {});
    // A click on the single trace Line0 with the level markers off: the right button sets the
    // reference time marker, the left one the time marker with the value read off there; the
    // captions are the axes'.
    void SingleTraceTimeClick(Qt::MouseButton button, int px);
    // A click on the single-trace plot, only while idle (bb0 shown): the level markers, read
    // in the left axis's caption, while sbMarker is down, else the time markers.
    void SingleTraceMouseUp(Qt::MouseButton button, int px, int py);
    // A DIRECTION=? reply on the trigger-edge list: "U…" rising (0), "D…" falling (1), else
    // no item.
    static void ShowDirectionReply(QComboBox *list, const QString &reply);

    // The integration switch of the windows that also integrate their signal:
    // the checkable button "sbLevel" on the control bar, whose click runs `click`;
    QToolButton *AddLevelButton(const std::function<void()> &click);
    // a one-character LEVEL reply ("1" or "0", as a digit or a byte) checks or clears it,
    // another character is warned about and not taken (false), a longer reply leaves it;
    bool TakeLevelReply(QToolButton *button, const QString &reply);
    // the switch sent ("LEVEL=1" or "LEVEL=0") and the sampling limits and period asked again;
    void SendLevel(bool integrating);
    // the Y range kept and shown only while integrating;
    void SetIntegratedYRange(bool integrating, double min, double max);
    // and the status line and readout emptied when the switch changes.
    void ClearReadout();
    // A list item or a box from a laboratory work's parameter. An item outside the list
    // keeps the default item and is written to the log.
    static void ApplyWorkItem(QComboBox *list, const tNameValueList &params, const char *key, int fallback);
    static void ApplyWorkCheck(QCheckBox *box, const tNameValueList &params, const char *key);
    // The error of a handler that cannot use a reply, naming handler, command and reply.
    [[noreturn]] static void BadReply(const char *handler, const QString &command, const QString &reply);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_measuring = false;
};
