/*
 * Builds the English text each mixer operation's failure carries, naming the operation and ending
 * with the error number, so SetMuteFailure(11) ends in "code #11.".
 */
#include "generator/Mixer.h"

QString GetMuteFailure(int error)
{
    return QStringLiteral("GetMasterMute failure. Multimedia error code #%1.").arg(error);
}

QString SetMuteFailure(int error)
{
    return QStringLiteral("SetMasterMute failure. Multimedia error code #%1.").arg(error);
}

QString GetVolumeFailure(int error)
{
    return QStringLiteral("GetMasterVolume failure. Multimedia error code #%1.").arg(error);
}

QString SetVolumeFailure(int error)
{
    return QStringLiteral("SetMasterVolume failure. Multimedia error code #%1.").arg(error);
}
