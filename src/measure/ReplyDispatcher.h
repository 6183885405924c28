#pragma once
// Hands a sensor's reply to the handlers a measurement window registered for the command.
// An error reply ("CONNECT: Error" at its first character) may show an error box and then,
// except for "TABLE=?", reaches no handler; any other reply goes to the handlers of the
// whole command first and, when none of them takes it, to those of the command's key.
//
// Dispatch is re-entrant: a handler may send a further command whose reply is dispatched
// (through this or another dispatcher) before the handler goes on. An exception of a
// handler ends the dispatch and reaches the caller.
#include "measure/ReplyMap.h"

#include <QString>
#include <functional>

class ReplyDispatcher
{
public:
    TReplyMap ExactReplies;  // keyed by the whole command text
    TReplyMap PrefixReplies; // keyed by CommandKey(command)

    // Shared by every window of the program: the user turns error boxes off with OK in one
    // box, and any reply that is not an error turns them on again. Initially true.
    static bool ErrorBoxesEnabled;

    // errorBox(text) shows the error box and returns true when the user answered OK.
    void Dispatch(const QString &command, const QString &reply, bool showErrors, bool configuratorOpen,
                  const std::function<bool(const QString &text)> &errorBox);

    // Whether a reply is the refusal or silence of the sensor.
    static bool IsErrorReply(const QString &reply);
    // The text of the error box for a refused command.
    static QString ErrorBoxText(const QString &command, const QString &reply);
};
