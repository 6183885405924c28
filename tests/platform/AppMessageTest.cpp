/*
 * Checks the application message channel: one receiver QObject is registered, and PostAppMessage
 * queues an AppMessageEvent to it from any thread. Nothing arrives until posted events are
 * processed, then messages come in posting order. With no receiver, or after the registered
 * receiver is destroyed, posting returns false.
 */
#include "platform/AppMessage.h"

#include <QCoreApplication>
#include <QVector>
#include <gtest/gtest.h>
#include <thread>

namespace
{

class Recorder : public QObject
{
public:
    struct Received {
        int message;
        std::intptr_t wParam, lParam;
    };
    QVector<Received> received;

protected:
    // Records only AppMessageEvent and returns true so it counts as handled; other events go to
    // QObject.
    bool event(QEvent *e) override
    {
        if (e->type() == AppMessageEvent::eventType()) {
            auto *m = static_cast<AppMessageEvent *>(e);
            received.append({m->message(), m->wParam(), m->lParam()});
            return true;
        }
        return QObject::event(e);
    }
};

} // namespace

TEST(AppMessage, PostedFromAnyThreadArriveInOrderOnTheReceiversThread)
{
    Recorder recorder;
    SetAppMessageReceiver(&recorder);
    EXPECT_EQ(AppMessageReceiver(), &recorder);
    EXPECT_TRUE(PostAppMessage(AppMsg::PacketQueued, 3));
    // The thread is joined before delivery, so both messages are queued when sendPostedEvents
    // runs.
    std::thread([] { PostAppMessage(AppMsg::NoReplyOrReadFailed, 2, 0); }).join();
    EXPECT_TRUE(recorder.received.isEmpty()); // nothing is delivered synchronously
    QCoreApplication::sendPostedEvents(&recorder);
    ASSERT_EQ(recorder.received.size(), 2);
    EXPECT_EQ(recorder.received[0].message, 0x8000 + 102);
    EXPECT_EQ(recorder.received[0].wParam, 3);
    EXPECT_EQ(recorder.received[1].message, AppMsg::NoReplyOrReadFailed);
    EXPECT_EQ(recorder.received[1].wParam, 2);
    SetAppMessageReceiver(nullptr);
    EXPECT_FALSE(PostAppMessage(AppMsg::PacketQueued));
}

TEST(AppMessage, DestroyedReceiverReceivesNothing)
{
    {
        Recorder recorder;
        SetAppMessageReceiver(&recorder);
    }
    // The registration is expected to clear itself when the receiver is destroyed.
    EXPECT_EQ(AppMessageReceiver(), nullptr);
    EXPECT_FALSE(PostAppMessage(AppMsg::MarkerMoved));
}
