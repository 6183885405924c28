#include "measure/ReplyDispatcher.h"

#include <QStringList>

bool ReplyDispatcher::ErrorBoxesEnabled = true;

namespace
{

bool isQuietCommand(const QString &command)
{
    static const QStringList quiet = {QStringLiteral("RAW"),          QStringLiteral("UNITS=?"),
                                      QStringLiteral("CAPTION=?"),    QStringLiteral("GYRO_THRESHOLD=?"),
                                      QStringLiteral("GYRO_NOISE=?"), QStringLiteral("TABLE=?")};
    return quiet.contains(command);
}

} // namespace

void ReplyDispatcher::Dispatch(const QString &command, const QString &reply, bool showErrors,
                               bool configuratorOpen,
                               const std::function<bool(const QString &text)> &errorBox)
{
    if (reply.startsWith(QLatin1String("CONNECT: Error"))) {
        if (ErrorBoxesEnabled && showErrors && !configuratorOpen && !isQuietCommand(command) && errorBox) {
            const QString text =
                QStringLiteral("Ошибка: \r\n ->") + command + QStringLiteral("\r\n <-") + reply;
            if (errorBox(text))
                ErrorBoxesEnabled = false;
        }
        if (command != QLatin1String("TABLE=?"))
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
