#pragma once
// The volume-temperature window (V627, V667, V621, V687) and the force-displacement window
// (PD47): two-channel windows that show F(X), F(t) and X(t).
#include "sensors/twochannel/TwoChannelWindow.h"

class QToolButton;

class TfmV627 : public TfmTwoChannel
{
    Q_OBJECT
public:
    explicit TfmV627(QWidget *parent = nullptr);

    double ZeroOffset = 0;
    QToolButton *sbZero = nullptr;

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    // Asks "READY=?" once; no reply, an error or a time-out means not ready.
    bool IsReady() override;
    virtual void OnGetReady(const QString &command, const QString &reply, bool &handled);
    // Markers moved in another window: the point of LineF nearest in time, not announced.
    void SyncStaticMarker(LineMarker *marker) override;
    void SyncLineMarker(LineMarker *marker) override;
    void SendPointOnSync() override;

protected:
    double AdjustF(double f) override;
};

class TfmPD47 : public TfmTwoChannel
{
    Q_OBJECT
public:
    explicit TfmPD47(QWidget *parent = nullptr);
};
