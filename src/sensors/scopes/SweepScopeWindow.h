#pragma once
// What the two-channel sweep oscilloscopes share: a sweep of PacketSize samples per channel
// with HistorySize of them before the trigger, set up from the settings dialog, a time axis
// that follows the period, the time-marker readout of both channels and the text rows of a
// sweep. The windows say how a plot height becomes a channel's value and what it is called.
#include "sensors/scopes/ScopeWindow.h"

class TfmScopeParams;
struct ScopeSettings;
struct ScopeSetupPlan;

class TfmSweepScope : public TfmScopeWindow
{
    Q_OBJECT
public:
    int PacketSize = 1024; // samples per channel in one sweep
    int HistorySize = 0;   // samples of a sweep before the trigger

    // Milliseconds from the sweep's start to the trigger.
    double TriggerTime() const { return HistorySize * double(Period) / 1000; }

    void SetXRange(double min, double max) override;
    void SetYRange(double min, double max) override;
    void OnGetFreq(const QString &command, const QString &reply, bool &handled) override;
    void UpdateXRange();

    // Applies the settings dialog to the traces and tells the sensor; a refused set-up throws
    // before anything is sent.
    virtual void SetupDevice() = 0;
    // Shows the settings dialog with what the plot shows now; OK sets the sensor up, Cancel or a
    // refused set-up puts the dialog back as it was.
    void acToolsDumbPropertiesExecute();

protected:
    using TfmScopeWindow::TfmScopeWindow;

    virtual TfmScopeParams &ScopeParams() const = 0;
    // The zero-position item of the dialog for a zero line at a plot height, and back.
    virtual int ZeroItem(double height) const = 0;
    // The value of channel 1 or 2 at a plot height, and the value's caption.
    virtual double ChannelValue(int channel, double height) const = 0;
    virtual QString ChannelCaption(int channel) const = 0;

    // Puts the dialog's trace and zero-line choices on the plot, sends the plan's commands and
    // starts assembling sweeps of the planned size.
    void ApplySetupPlan(const ScopeSettings &settings, const ScopeSetupPlan &plan, double zero0,
                        double zero1);
    // The work's sweep and trigger choices (mode, time per division, trigger channel, level,
    // edge and position) into the settings dialog.
    void ApplyWorkTrigger(const tNameValueList &params);
    // Asks the sensor for its channel limits, sweep, trigger and sampling state; the
    // per-input queries "CHANNEL0=?" and "CHANNEL1=?" go along where the sensor has them.
    void AskSweepState(bool inputQueries);
    // The sweep layout both channels are read in: three channels, 101 samples a packet,
    // started by no channel, no history.
    void SendSweepLayout();
    // The end of a run: the reference marker on the trigger.
    void EndSweepRun();
    // A click with the level markers off: the right button sets the reference time marker, the
    // left one the time marker with both channels' values read off at it.
    void TimeMarkerClick(Qt::MouseButton button, int px);
    // Row i of the text export: time from the trigger, then each channel's value or nothing.
    QString SweepRow(int i) const;
};
