#pragma once
// The three-axis windows (accelerometer, gyroscope): channels 0-2 on three lines and their
// magnitude on a fourth, the signal gauge of channel 15, the output mode and the range of
// the sensor, the low-pass filter and relative readings per axis, and the zero levels of
// the sensor with their dialog.
#include "sensors/motion/LowPassFilter.h"
#include "sensors/motion/MotionSamples.h"
#include "sensors/motion/MotionWindow.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QProgressBar;
class QTimer;
class TfmSetZero;

class TfmThreeAxisWindow : public TfmMotionWindow
{
    Q_OBJECT
public:
    // rows: the four lines; withRange: the window has a range list and asks the range.
    TfmThreeAxisWindow(std::span<const MotionLineRow, 4> rows, bool withRange, const QString &className,
                       QWidget *parent = nullptr);

    QProgressBar *cgSignal = nullptr;
    QComboBox *cbMode = nullptr;
    QComboBox *cbRange = nullptr;
    QCheckBox *chIIR = nullptr;
    QAction *acToolsSetZero = nullptr;
    QTimer *tmZero = nullptr;

    tAxisReading Readings[3]; // reference value and filter state of X, Y, Z
    double FirstSum = 0;
    double AdcRef = 3.3;
    double AdcDrop = 4096;
    TfmSetZero *ZeroDialog = nullptr;

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void SetYRange(double min, double max) override;
    void OnGetMinValue(const QString &command, const QString &reply, bool &handled) override;
    void OnGetMaxValue(const QString &command, const QString &reply, bool &handled) override;

    virtual void OnGetAdcRef(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetAdcDrop(const QString &command, const QString &reply, bool &handled);
    virtual void OnMode(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetCurrent(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetZero(const QString &command, const QString &reply, bool &handled);
    virtual void OnRange(const QString &command, const QString &reply, bool &handled);

    void cbModeChange();
    void cbRangeChange();
    void chIIRClick();
    void acToolsSetZeroExecute();
    void tmZeroTimer();

    // The zero dialog once it is filled, instead of its modal loop (tests answer it).
    static void SetZeroDialogHook(std::function<void(TfmSetZero &)> hook);

protected:
    // The five queries that follow every mode or range reply.
    void QueryLimits();

private:
    void AdcReply(const QString &command, const QString &reply, bool &handled, double &target,
                  const char *handlerName);

    QString m_className;
};
