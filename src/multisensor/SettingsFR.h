#pragma once
// Base of the settings frames of a hub's sub-sensors. A frame never talks to the sensor: it
// describes its commands as lines "<reply length>,<command>" ("1,VOLTAGE=?", "0,VOLTAGE=D";
// the length -1 marks a local action, "-1,TUNING"), and the hub window sends them and hands
// the replies back. Every operation does nothing here; the model frames fill them in.
#include <QString>
#include <QStringList>
#include <QWidget>

class tNameValueList;
struct tMultiSensorInfo;

class TfrSettings : public QWidget
{
    Q_OBJECT
public:
    explicit TfrSettings(QWidget *parent = nullptr);

    QString SensorName;
    QString Model;
    int Channel = -1;

    // One query line per setting that can be read back; a list is left as it is by a frame
    // without such settings.
    virtual void GetQueryCommands(QStringList *list);
    virtual void SaveState();
    virtual void RestoreState();
    // Clears the list and adds the lines that apply the controls; throws Exception when a
    // control holds a choice it cannot express (nothing is added then).
    virtual void GetSetCommands(QStringList *list);
    // Sets the controls from a laboratory work's sensor parameters.
    virtual void LoadSettings(const tNameValueList &params);
    // Reads the reply to one of the frame's own queries; every other command is ignored.
    virtual void ParseReply(const QString &command, const QString &reply);

    void Assign(const tMultiSensorInfo &info, const QString &model, int channel);
    QString GetCaption() const; // "5: Давление(Y580)"
    int GetIndex() const { return Channel; }
};
