#pragma once
// Sensor replies are bound to handlers of a measurement window by the command they answer.
// A window keeps two maps: one keyed by the whole command text and one keyed by the
// command's key (CommandKey). Keys compare as plain text (case matters); handlers under
// one key keep the order in which they were added.
#include <QString>
#include <functional>
#include <map>

// A handler of one reply: the command that was sent, the sensor's reply, and a flag the
// handler sets when it has dealt with the reply.
using TReplyHandler = std::function<void(const QString &command, const QString &reply, bool &handled)>;

class TReplyMap
{
public:
    void Add(const QString &key, TReplyHandler handler);
    // Calls the handlers under `key` in order, each with (command, reply, handled), until
    // one sets handled. Returns whether one did. An exception of a handler ends the call.
    bool Call(const QString &key, const QString &command, const QString &reply) const;
    bool Contains(const QString &key) const;
    int Count(const QString &key) const;
    bool IsEmpty() const { return m_handlers.empty(); }

private:
    std::multimap<QString, TReplyHandler> m_handlers;
};

// The text before the first blank or "=", whichever comes first; empty when the command
// has neither ("FREQ=1000" -> "FREQ", "GET 5" -> "GET", "PARAM_COUNT" -> "").
QString CommandKey(const QString &command);
