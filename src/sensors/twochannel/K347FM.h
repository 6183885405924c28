#pragma once
// The pressure-and-temperature window (K347): pressure on channel 0 against temperature on
// channel 1, both channels always streaming. The window selects a channel only to read its
// limits, so there is no channel combo; a resolution box sets the sensor's conversion width.
#include "sensors/twochannel/TwoChannelWindow.h"

class TfmK347 : public TfmTwoChannel
{
    Q_OBJECT
public:
    explicit TfmK347(QWidget *parent = nullptr);

    QComboBox *cbBits = nullptr; // "9 бит" .. "12 бит", sent as "DS_MODE=0" .. "DS_MODE=3"
    // The form's names of the three plots and lines.
    XYPlot *PlotPT = nullptr;
    XYPlot *PlotP = nullptr;
    XYPlot *PlotT = nullptr;
    XYLine *LinePT = nullptr;
    XYLine *LineP = nullptr;
    XYLine *LineT = nullptr;

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    // The window has no interpolation choice: a mode reply gets the calibrated base's handling.
    void OnMode(const QString &command, const QString &reply, bool &handled) override;
    virtual void OnGetResolution(const QString &command, const QString &reply, bool &handled);

    void cbBitsChange();

protected:
    // A double click on the control bar leaves its controls where they are.
    bool eventFilter(QObject *watched, QEvent *event) override;
};
