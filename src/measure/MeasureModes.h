#pragma once
// What the measurement windows need of the main window's measurement modes: the mode in
// force, the points the user takes by hand and their abscissa, whether a new run continues
// the curve, and the presentation window. The main window
// implements it; tests install their own.
#include <QtGlobal>

class QWidget;

namespace MeasureMode
{
constexpr int Time = 0;          // "Зависимость от времени"
constexpr int ByPress = 1;       // "Ввод данных по нажатию"
constexpr int VariableStep = 2;  // "Ввод данных с переменным шагом"
constexpr int TypedAbscissa = 3; // "Ввод абсциссы вручную"
constexpr int OneOfOther = 4;    // "Зависимость одного от другого "
constexpr int OneOfOtherByPress = 5;
} // namespace MeasureMode

class MeasureModeHost
{
public:
    virtual ~MeasureModeHost() = default;

    // Item index of the mode box.
    virtual int MeasureMode() const = 0;
    // Whether the window with this list index has a point to take; the current abscissa in
    // `abscissa` either way. `final` is the channel of a window that takes one point on
    // several channels (the bit is cleared at channel 1), 0 for every other window.
    virtual bool TakeSavePoint(double &abscissa, quint8 index, int final) = 0;
    // "Продолжить кривую" is checked: a new run keeps the curves.
    virtual bool ContinueCurve() const = 0;
    // The presentation window, or null.
    virtual QWidget *PresentationWindow() const = 0;

    static MeasureModeHost *Get();
    static void Set(MeasureModeHost *host);
};
