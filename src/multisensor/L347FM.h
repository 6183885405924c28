#pragma once
// The windows of the combined sensors L347 (temperature, pressure, acidity, illuminance,
// relative humidity) and L341 (the same without pressure): fixed sub-channels addressed by
// "SRC_CHANNEL=c", each re-read with the single-sensor queries. One class; the models
// differ only by their channel table.
#include "multisensor/HubChannelsWindow.h"

struct FixedHubChannel {
    const char *Name;
    const char *Units;
    double Min;
    double Max;
    int Line; // number of the form's line and label (Line1 is the pressure line)
    PlotColor Color;
    bool Logarithmic;
};

struct FixedHubModel {
    const char *Code;
    std::vector<FixedHubChannel> Channels;
    std::vector<const char *> Rows; // the value table's rows before the first check-list rule
};

const FixedHubModel &L347Model();
const FixedHubModel &L341Model();

class TfmL347 : public TfmHubChannels
{
    Q_OBJECT
public:
    explicit TfmL347(QWidget *parent = nullptr) : TfmL347(L347Model(), parent) {}
    TfmL347(const FixedHubModel &model, QWidget *parent = nullptr);

    const FixedHubModel &FixedModel() const { return m_model; }

    virtual void OnSetSourceChannel(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetSourceChannel(const QString &command, const QString &reply, bool &handled);

    void Init() override;
    bool IsLogarithmic(int channel) const override;

    void cbChannelChange();
    void AfterInterpolChange();

private:
    void CheckByInterpolation(int channel);

    const FixedHubModel &m_model;
};

// The L341 window: the L347 window with the four-channel table.
class TfmL341 : public TfmL347
{
    Q_OBJECT
public:
    explicit TfmL341(QWidget *parent = nullptr) : TfmL347(L341Model(), parent) {}
};
