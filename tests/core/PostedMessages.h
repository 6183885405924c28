#pragma once
// Receives the messages that device code posts to the application window, so tests can
// wait for them and count them.
#include "platform/AppMessage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <vector>

class PostedMessages : public QObject
{
public:
    struct Message {
        int message;
        std::intptr_t wParam;
    };

    PostedMessages() { SetAppMessageReceiver(this); }
    ~PostedMessages() override { SetAppMessageReceiver(nullptr); }

    int Count(int message, std::intptr_t wParam) const
    {
        int count = 0;
        for (const Message &m : messages)
            count += m.message == message && m.wParam == wParam ? 1 : 0;
        return count;
    }
    int Count(int message) const
    {
        int count = 0;
        for (const Message &m : messages)
            count += m.message == message ? 1 : 0;
        return count;
    }
    // Delivers posted messages until `done` holds or the time is up; returns `done()`.
    bool WaitUntil(const std::function<bool()> &done, int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
        return done();
    }
    // Delivers what has been posted by now.
    void Deliver() { QCoreApplication::processEvents(); }

    std::vector<Message> messages;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != AppMessageEvent::eventType())
            return QObject::event(e);
        const auto *m = static_cast<AppMessageEvent *>(e);
        messages.push_back({m->message(), m->wParam()});
        return true;
    }
};
