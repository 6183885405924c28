/*
 * Keeps one message receiver in a QPointer guarded by a mutex and posts AppMessageEvents to it
 * from any thread. The QPointer becomes null when the receiver is destroyed, so posting after that
 * returns false. QCoreApplication::postEvent takes ownership of each event.
 */
#include "platform/AppMessage.h"

#include <QCoreApplication>
#include <QPointer>
#include <mutex>

namespace
{
std::mutex g_mutex;
QPointer<QObject> g_receiver;
} // namespace

AppMessageEvent::AppMessageEvent(int message, std::intptr_t wParam, std::intptr_t lParam)
    : QEvent(eventType()), m_message(message), m_wParam(wParam), m_lParam(lParam)
{
}

QEvent::Type AppMessageEvent::eventType()
{
    // Registered once, on first use, and shared by every event.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void SetAppMessageReceiver(QObject *receiver)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_receiver = receiver;
}

QObject *AppMessageReceiver()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_receiver.data();
}

bool PostAppMessage(int message, std::intptr_t wParam, std::intptr_t lParam)
{
    // Held while posting, so the receiver cannot be unset and destroyed in between.
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_receiver)
        return false;
    QCoreApplication::postEvent(g_receiver.data(), new AppMessageEvent(message, wParam, lParam));
    return true;
}
