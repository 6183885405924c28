#pragma once
// Where the next averaged point of a series goes under the main window's measurement mode.
// In the time modes it is appended at the middle of its block; in the two entry modes it is
// appended at the user's abscissa when the user stored a point (and always as the first
// point), otherwise it replaces the last point, so the newest point follows the live value;
// with a typed abscissa only a stored point is appended. Plain logic over MeasureModeHost,
// so that every window places its points by the same rule.
#include "measure/MeasureModes.h"

#include <vector>

class XYLine;

// What the two "one of the other" modes (4 and 5) do with a point: most windows plot it
// against time there, some add none.
enum class CrossModes { TimeAbscissa, NoPoint };

struct PointPlacement {
    enum class Step {
        None,        // no point in this mode, or nothing stored yet
        Append,      // a new point at x
        ReplaceLast, // the last point moves to x and the new value
    };
    Step step = Step::None;
    double x = 0;

    // Puts (x, y) on `line` as decided; true when the line got a new point.
    bool ApplyTo(XYLine &line, double y) const;
};

// The time of a point: the middle of block `count` of `blockSize` samples taken
// `periodSeconds` apart, (count·N + N/2)·T.
double BlockMiddleTime(int count, int blockSize, double periodSeconds);

// Decides where a point goes for a series that already has `count` points. `timeX` is its
// abscissa in the time modes. In the entry modes the main window is asked, with the
// window's list index and `final` (see MeasureModeHost::TakeSavePoint), whether a point
// was stored; it is asked only in those modes, since asking takes the stored point. Without
// a mode host every point is plotted against time.
PointPlacement PlaceByMode(MeasureModeHost *modes, int count, double timeX, quint8 index, int final = 0,
                           CrossModes cross = CrossModes::TimeAbscissa);

// PlaceByMode for `line`, then applied with the value `y`; true when the line got a new point.
bool PlacePointByMode(MeasureModeHost *modes, XYLine &line, double y, double timeX, quint8 index,
                      int final = 0, CrossModes cross = CrossModes::TimeAbscissa);

// One stored point of the main window for every series of one window (the sub-channels of
// one sensor, the two channels of one oscilloscope). The main window hands a stored point
// to the first series that asks; without this the other series would never get it, and in
// the entry modes they would lag behind or stay empty. The first series to ask takes it
// from the main window; each other series then finds it waiting at the same abscissa.
class SharedStoredPoint : public MeasureModeHost
{
public:
    explicit SharedStoredPoint(int seriesCount);

    // The modes as series `series` sees them: this object over `modes`; null without modes.
    MeasureModeHost *For(int series, MeasureModeHost *modes);
    // Forgets a point still owed to some series (a new run).
    void Reset();

    int MeasureMode() const override;
    bool TakeSavePoint(double &abscissa, quint8 index, int final) override;
    bool ContinueCurve() const override;
    QWidget *PresentationWindow() const override;

private:
    MeasureModeHost *m_modes = nullptr;
    int m_series = 0;
    std::vector<bool> m_owed;
    double m_abscissa = 0;
};
