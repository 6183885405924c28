/*
 * Gives every frame a default size, tab focus and empty versions of the six operations. Assign
 * stores the sub-sensor's name, model and channel, which GetCaption joins and GetIndex returns.
 */
#include "multisensor/SettingsFR.h"

#include "multisensor/MultiSensorInfo.h"

TfrSettings::TfrSettings(QWidget *parent) : QWidget(parent)
{
    resize(320, 240);
    setFocusPolicy(Qt::TabFocus);
}

void TfrSettings::GetQueryCommands(QStringList *) {}
void TfrSettings::SaveState() {}
void TfrSettings::RestoreState() {}
void TfrSettings::GetSetCommands(QStringList *) {}
void TfrSettings::LoadSettings(const tNameValueList &) {}
void TfrSettings::ParseReply(const QString &, const QString &) {}

void TfrSettings::Assign(const tMultiSensorInfo &info, const QString &model, int channel)
{
    SensorName = info.Name;
    Model = model;
    Channel = channel;
}

QString TfrSettings::GetCaption() const
{
    return QString::number(Channel) + QStringLiteral(": ") + SensorName + u'(' + Model + u')';
}
