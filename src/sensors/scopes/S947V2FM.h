#pragma once
// The fast sensor S947 in its two modes: packets of raw 12-bit samples drawn like an
// oscilloscope trace (volts against milliseconds, the previous packet replaced), or one
// integrated level per period appended against seconds.
#include "sensors/scopes/S947_ParamsFM.h"
#include "sensors/scopes/ScopeWindow.h"

class TfmS947V2 : public TfmScopeWindow
{
    Q_OBJECT
public:
    explicit TfmS947V2(QWidget *parent = nullptr);

    TfmS947_Params *Params = nullptr;
    QToolButton *sbLevel = nullptr; // down: integration
    QAction *acToolsProperties = nullptr;

    bool Integrating() const;
    void BeforeDestroy() override;
    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void GetDataAsText(QStringList &lines) override;
    void SetXRange(double min, double max) override;
    void SetYRange(double min, double max) override;
    virtual void OnLevel(const QString &command, const QString &reply, bool &handled);

    void sbLevelClick();
    void acToolsPropertiesExecute();
    void acToolsFreqExecute();
    void bb0Click() override;
    void Plot0MouseUp(Qt::MouseButton button, int x, int y) override;
    // Points per packet the sensor sends: the packet field plus one (throws when the field
    // is no integer).
    int PacketPoints() const;

private:
    void registerReplies();
    void ModeSetup();
    void PacketXRange();
};
