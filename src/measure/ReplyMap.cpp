/*
 * Keeps handlers in a std::multimap keyed by text, so equal keys keep insertion order. Call walks
 * the equal range and stops at the first handler that sets its flag. CommandKey derives the prefix
 * key.
 */
#include "measure/ReplyMap.h"

#include <utility>

void TReplyMap::Add(const QString &key, TReplyHandler handler)
{
    // multimap::insert places an equal key after the existing ones: registration order.
    m_handlers.insert({key, std::move(handler)});
}

bool TReplyMap::Call(const QString &key, const QString &command, const QString &reply) const
{
    auto [first, last] = m_handlers.equal_range(key);
    for (auto it = first; it != last; ++it) {
        // Each handler starts with its own false flag.
        bool handled = false;
        it->second(command, reply, handled);
        if (handled)
            return true;
    }
    return false;
}

bool TReplyMap::Contains(const QString &key) const
{
    return m_handlers.count(key) > 0;
}

int TReplyMap::Count(const QString &key) const
{
    return static_cast<int>(m_handlers.count(key));
}

QString CommandKey(const QString &command)
{
    for (int i = 0; i < command.size(); ++i) {
        // A leading '=' or blank gives an empty key: "=5" -> "".
        if (command[i] == u' ' || command[i] == u'=')
            return command.left(i);
    }
    return {};
}
