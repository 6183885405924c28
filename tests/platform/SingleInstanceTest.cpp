// One copy per user: the lock file and the socket that brings the first copy up.
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QUuid>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

QString uniqueKey()
{
    return QStringLiteral("VeltrinTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

int activations(SingleInstance &first, const std::function<void()> &send)
{
    int count = 0;
    QObject::connect(&first, &SingleInstance::ActivationRequested, [&count] { ++count; });
    send();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return count;
}

} // namespace

TEST(SingleInstance, SecondCopyAsksTheFirstToComeUp)
{
    const QString key = uniqueKey();
    SingleInstance first(key);
    ASSERT_TRUE(first.TryAcquire());
    SingleInstance second(key);
    QString error;
    EXPECT_FALSE(second.TryAcquire(&error));
    EXPECT_TRUE(error.isEmpty()); // not a failure: another copy runs

    EXPECT_EQ(activations(first, [&] { EXPECT_TRUE(second.ActivateFirstCopy()); }), 1);

    // After the first copy ends, the next one is the first again.
    first.Release();
    SingleInstance third(key);
    EXPECT_TRUE(third.TryAcquire());
}

TEST(SingleInstance, AcceptsNothingButTheOneWord)
{
    const QString key = uniqueKey();
    SingleInstance first(key);
    ASSERT_TRUE(first.TryAcquire());
    for (const QByteArray &message :
         {QByteArray("hello"), QByteArray("activate!"), QByteArray("ACTIVATE"), QByteArray("act")}) {
        const int count = activations(first, [&] {
            QLocalSocket socket;
            socket.connectToServer(first.ServerName());
            ASSERT_TRUE(socket.waitForConnected(1000));
            socket.write(message);
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
        });
        EXPECT_EQ(count, 0) << message.constData();
    }
}

TEST(SingleInstance, LockOfACopyThatDiedCountsAsFree)
{
    const QString key = uniqueKey();
    SingleInstance probe(key);
    const QString lockFile = probe.LockFileName();
    const pid_t child = fork();
    if (child == 0) {
        // A copy that takes the lock and dies without giving it back.
        QLockFile lock(lockFile);
        _exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(QFile::exists(lockFile));
    EXPECT_TRUE(probe.TryAcquire());
}

TEST(SingleInstance, NoFirstCopyToTell)
{
    SingleInstance lonely(uniqueKey());
    EXPECT_FALSE(lonely.ActivateFirstCopy(200));
}
