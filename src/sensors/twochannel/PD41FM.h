#pragma once
// The force-displacement window of PD41: the PD47 window plus a balance button, the channel
// captions and units that the sensor reports, and an export limited to the markers' range or
// to the chosen points.
#include "sensors/twochannel/TwoChannelWindow.h"

#include <QList>

class QAction;
class QToolButton;
class WindowTimer;

class TfmPD41 : public TfmTwoChannel
{
    Q_OBJECT
public:
    explicit TfmPD41(QWidget *parent = nullptr);

    static constexpr int BalanceMs = 3000; // the sensor's time to take the present force as zero

    QString XCaption; // caption and units the sensor reports for channel 1
    QString XUnits;
    QToolButton *sbBalance = nullptr;
    WindowTimer *tmBalance = nullptr; // single shot: the end of the balance

    void StartMeasure() override;
    void StopMeasure() override;
    bool IsReady() override;
    void GetDataAsText(QStringList &lines) override;
    void OnGetCaption(const QString &command, const QString &reply, bool &handled) override;
    void OnGetUnits(const QString &command, const QString &reply, bool &handled) override;
    void OnSetChannel(const QString &command, const QString &reply, bool &handled) override;
    void OnGetChannel(const QString &command, const QString &reply, bool &handled) override;

    // Sends "BALANCE" and keeps the window busy, its controls disabled, while the sensor
    // balances.
    void sbBalanceClick();
    bool Balancing() const { return m_balancing; }

private:
    void followChannel();
    void endBalance();

    bool m_balancing = false;
    QList<QAction *> m_heldActions; // actions disabled for the balance
};
