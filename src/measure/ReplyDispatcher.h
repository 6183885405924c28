#pragma once
// Hands a sensor's reply to the handlers a window registered for the command: first those
// under the whole command, then those under its key, each until one sets handled. An error
// reply ("CONNECT: Error...") may show the error box and reaches the handlers only for
// "TABLE=?".
#include "measure/ReplyMap.h"

#include <QString>
#include <functional>

class ReplyDispatcher
{
public:
    TReplyMap ExactReplies, PrefixReplies;
    // Shared by every window: cleared when the user answers OK in an error box, set again
    // by the next reply that is not an error.
    static bool ErrorBoxesEnabled;

    // errorBox(text) shows the error box and returns true when the user answered OK.
    void Dispatch(const QString &command, const QString &reply, bool showErrors, bool configuratorOpen,
                  const std::function<bool(const QString &text)> &errorBox);
};
