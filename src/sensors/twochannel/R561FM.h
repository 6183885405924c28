#pragma once
// The current-voltage window of R561: the current (channel 0) against the voltage (channel 1)
// and both against time, five measuring ranges per channel chosen in a dialog, the axis
// captions the sensor reports, and the ranges kept in the laboratory work.
#include "sensors/twochannel/TwoChannelWindow.h"

class QAction;
class QToolButton;
class TfmR561_Params;

class TfmR561 : public TfmTwoChannel
{
    Q_OBJECT
public:
    explicit TfmR561(QWidget *parent = nullptr);

    static constexpr int RangeCount = 5;

    TfmR561_Params *Params = nullptr; // the range dialog, owned by the window
    QAction *acToolsParams = nullptr;
    QToolButton *tbToolsParams = nullptr;

    void InitExperiment(const tMySensor &sensor) override;
    void SaveExperiment(IniFile &ini, const QString &section) override;
    void OnGetCaption(const QString &command, const QString &reply, bool &handled) override;
    void OnGetUnits(const QString &command, const QString &reply, bool &handled) override;
    virtual void OnGetGain(const QString &command, const QString &reply, bool &handled);

    // The range dialog: on OK both ranges are sent and both channels' limits read again.
    void acToolsParamsExecute();

private:
    void sendGains();
};
