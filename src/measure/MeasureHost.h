#pragma once
// What a measurement window needs of the program around it, implemented by the main
// window: the command channel to the window's sensor, the sensor list, and the processing
// window the points go to. Windows reach it through MeasureHost::Get(); tests install
// their own host.
#include <QString>

class TfmMeasureMDI;
class TfmProcess;

class MeasureHost
{
public:
    virtual ~MeasureHost() = default;

    // Passes `command` to the device and port of the sender's sensor-list index (its Tag)
    // and hands the reply to sender.OnReply(command, reply, true) before returning.
    // replySize: 0 none, n > 0 a length byte and n bytes, -1 a length byte and as many
    // bytes as it says. Returns whether the device request succeeded; when there is no
    // device for the sender nothing is dispatched and the result is false.
    virtual bool RelayCommand(TfmMeasureMDI &sender, const QString &command, int replySize) = 0;

    // Sub-item 0 (the model code) of the sensor-list line with this index; empty when
    // there is no such line.
    virtual QString SensorModelCode(int index) const = 0;

    // The main window's processing action: when it is enabled, the processing window of
    // the current work is shown (made first when needed). The base has none.
    virtual void ExecuteProcessAction() {}
    // The processing window of the current work; null while there is none.
    virtual TfmProcess *ProcessWindow() const { return nullptr; }
    // Whether a measurement runs (the data pump is on).
    virtual bool PumpRunning() const { return false; }
    // A sensor's own stop command (the heater's forced stop) must reach the sensor at once,
    // also while it measures; while a measurement runs its thread alone reads the link, so
    // the running measurement is ended first, as the stop action ends it. `tag` is the
    // asking window's sensor-list index. The base has nothing to end.
    virtual void EndMeasurementFor(int tag) { (void)tag; }

    static MeasureHost *Get();
    static void Set(MeasureHost *host);
};
