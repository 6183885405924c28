#pragma once
// The window of a hub that carries several sub-sensors behind one connection: it selects
// each channel on the hub ("SRC_CHANNEL=c"), learns the sub-sensor there (name, model,
// range, caption, units, table letter), gives every sub-sensor a settings page when its
// model has one, and binds sub-sensors to the sensor records of a laboratory work by the
// key "<hub code>.<sub-sensor model>". A six-axis sub-sensor (N383) occupies its channel
// and the five after it.
#include "multisensor/HubChannelsWindow.h"

#include <functional>
#include <optional>

class TfmSettings;
class TfrSettings;

// What the window needs of its device: the INFO name, the port count (hub count forced)
// and whether it is measuring. The main window installs the lookup by sensor-list index.
struct HubDeviceFacts {
    QString Name;
    int Ports = 0;
    bool Measuring = false;
};
using HubDeviceLookup = std::function<std::optional<HubDeviceFacts>(int listIndex)>;
void SetHubDeviceLookup(HubDeviceLookup lookup);

class TfmMultiSensor : public TfmHubChannels
{
    Q_OBJECT
public:
    explicit TfmMultiSensor(QWidget *parent = nullptr);
    ~TfmMultiSensor() override;

    TfmSettings *Settings = nullptr;
    TfrSettings *ActiveFrame = nullptr;
    QAction *acToolsSettings = nullptr;

    virtual void OnSetSourceChannel(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetSourceChannel(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetName(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetHardwareName(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetAccMinValue(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetAccMaxValue(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetGyroMinValue(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetGyroMaxValue(const QString &command, const QString &reply, bool &handled);

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    void OnReply(const QString &command, const QString &reply, bool showErrors) override;
    void InitExperiment(const tMySensor &sensor) override;
    void OnUnusedInExperiment() override;
    void UnbindSensor() override;
    bool AcceptsSensor(const tMySensor &sensor) const override;
    tMySensor BindSensor(const tMySensor &sensor) override;
    void FillTableChooser() override;
    void SendPointOnSync() override;
    // Every bound channel's point in its own units, not the percent line of channel 0.
    void bb0Click() override;
    bool IsLogarithmic(int channel) const override;

    // Sends "SRC_CHANNEL=c" (reply length 0); its handler rediscovers the channel.
    void SelectChannel(int channel);
    void cbChannelChange();
    void AfterInterpolChange();
    void acToolsSettingsUpdate();
    void acToolsSettingsExecute();
    void ApplyFrameSettings(TfrSettings *frame);
    void QueryFrameSettings(TfrSettings *frame);

protected:
    QString ChannelEntry(int channel) const override;

private:
    void SixAxis(const QString &reply, bool &handled, int offset, bool isMax);
    // Asks the selected channel's name, hardware name and its ranges (with caption and units,
    // or the six-axis sub-sensor's acceleration and angular-rate ranges).
    void askChannelDescription(int channel);
    // Sends the frame's set commands (`set`) or its queries; the frame reads the replies.
    void sendFrameCommands(TfrSettings *frame, bool set);
    QString KeyOf(int channel) const;
    // The first channel whose binding key is `code`; -1 when none is.
    int ChannelOfKey(const QString &code) const;
    QString OwnCode() const;
};
