#include "measure/ReplyDispatcher.h"

#include <QStringList>

bool ReplyDispatcher::ErrorBoxesEnabled = true;

namespace
{

const QString TableQuery = QStringLiteral("TABLE=?");

// Queries a sensor may refuse in normal use (it has no such value, or the window probes
// for a feature): their refusal is expected and shows no box.
bool RefusalIsQuiet(const QString &command)
{
    static const QStringList quiet = {QStringLiteral("RAW"),          QStringLiteral("UNITS=?"),
                                      QStringLiteral("CAPTION=?"),    QStringLiteral("GYRO_THRESHOLD=?"),
                                      QStringLiteral("GYRO_NOISE=?"), TableQuery};
    return quiet.contains(command);
}

} // namespace

bool ReplyDispatcher::IsErrorReply(const QString &reply)
{
    return reply.startsWith(QLatin1String("CONNECT: Error"));
}

QString ReplyDispatcher::ErrorBoxText(const QString &command, const QString &reply)
{
    return QStringLiteral("Ошибка: \r\n ->") + command + QStringLiteral("\r\n <-") + reply;
}

void ReplyDispatcher::Dispatch(const QString &command, const QString &reply, bool showErrors,
                               bool configuratorOpen,
                               const std::function<bool(const QString &text)> &errorBox)
{
    if (IsErrorReply(reply)) {
        if (ErrorBoxesEnabled && showErrors && !configuratorOpen && !RefusalIsQuiet(command) && errorBox &&
            errorBox(ErrorBoxText(command, reply)))
            ErrorBoxesEnabled = false;
        // The table reader needs to learn that the sensor keeps no table; every other
        // refused command counts as not answered.
        if (command != TableQuery)
            return;
    } else {
        ErrorBoxesEnabled = true;
    }
    if (ExactReplies.Call(command, command, reply))
        return;
    const QString key = CommandKey(command);
    if (!key.isEmpty())
        PrefixReplies.Call(key, command, reply);
}
