// One copy per user: the lock file, the folder it lies in and the socket that brings the
// first copy up.
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUuid>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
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

// Sets an environment variable (or removes it, for nullopt) for the life of the object.
class ScopedVariable
{
public:
    ScopedVariable(const char *name, std::optional<QString> value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value)
            qputenv(name, QFile::encodeName(*value));
        else
            qunsetenv(name);
    }
    ~ScopedVariable()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// Each test has a runtime folder of its own for its locks.
class SingleInstanceTest : public ::testing::Test
{
protected:
    QTemporaryDir m_runtime;
    ScopedVariable m_variable{"XDG_RUNTIME_DIR", m_runtime.path()};
};

} // namespace

TEST_F(SingleInstanceTest, SecondCopyAsksTheFirstToComeUp)
{
    const QString key = uniqueKey();
    SingleInstance first(key);
    ASSERT_TRUE(first.TryAcquire());
    EXPECT_TRUE(first.LockFileName().startsWith(m_runtime.path() + QLatin1Char('/')));
    SingleInstance second(key);
    QString error;
    EXPECT_FALSE(second.TryAcquire(&error));
    EXPECT_TRUE(error.isEmpty()); // not a failure: another copy runs

    EXPECT_EQ(activations(first, [&] { EXPECT_TRUE(second.ActivateFirstCopy()); }), 1);

    // After the first copy ends, nothing of it is left and the next one is the first again.
    first.Release();
    EXPECT_FALSE(QFileInfo::exists(first.LockFileName()));
    SingleInstance third(key);
    EXPECT_TRUE(third.TryAcquire());
}

TEST_F(SingleInstanceTest, AcceptsNothingButTheOneWord)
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

// Whatever a crashed copy, another computer or an accident left at the lock's path: the
// start takes the lock over, or says why it cannot. Either way at most one copy holds it.
TEST_F(SingleInstanceTest, WhatLiesAtTheLockPath)
{
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    QByteArray noise(4096, '\0');
    for (char &byte : noise)
        byte = char(QRandomGenerator::global()->bounded(256));
    struct Case {
        const char *what;
        std::function<void(const QString &path)> leave;
        const char *error; // "" when the lock is taken
    } cases[] = {
        {"nothing", [](const QString &) {}, ""},
        {"an empty file", [&](const QString &path) { write(path, {}); }, ""},
        {"random bytes", [&](const QString &path) { write(path, noise); }, ""},
        {"another computer's lock",
         [&](const QString &path) { write(path, "4711\nVeltrin\nfar-away-host\n"); }, ""},
        {"an empty folder", [](const QString &path) { ASSERT_TRUE(QDir().mkdir(path)); }, ""},
        {"a folder with a file in it",
         [&](const QString &path) {
             ASSERT_TRUE(QDir().mkdir(path));
             write(path + QStringLiteral("/kept.txt"), "mine");
         },
         "Is a directory"},
        {"a link to another file",
         [&](const QString &path) {
             write(path + QStringLiteral(".target"), {});
             ASSERT_TRUE(QFile::link(path + QStringLiteral(".target"), path));
         },
         "Too many levels of symbolic links"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = uniqueKey();
        SingleInstance first(key);
        c.leave(first.LockFileName());
        QString error;
        const bool taken = first.TryAcquire(&error);
        SingleInstance second(key);
        QString secondError;
        EXPECT_FALSE(second.TryAcquire(&secondError));
        if (*c.error == '\0') {
            EXPECT_TRUE(taken) << error.toStdString();
            EXPECT_TRUE(secondError.isEmpty()) << secondError.toStdString();
            EXPECT_TRUE(QFileInfo(first.LockFileName()).isFile());
        } else {
            EXPECT_FALSE(taken);
            // The system's message and the path; nothing that was there is removed.
            EXPECT_EQ(error, QString::fromUtf8(c.error) + QStringLiteral(": ") + first.LockFileName());
            EXPECT_EQ(secondError, error);
            EXPECT_TRUE(QFileInfo::exists(first.LockFileName()));
        }
    }
}

// Another process holds the lock (a copy that starts and has no socket yet, or one that
// hangs): this start gives way. Once that process is killed, the next start takes over.
TEST_F(SingleInstanceTest, LockOfAProcessHoldsUntilItIsKilled)
{
    const QString key = uniqueKey();
    SingleInstance probe(key);
    QProcess holder;
    // One process that opens the file, locks it and waits: killing it is killing the holder.
    holder.start(QStringLiteral("sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("exec 9>>\"$0\" && flock -n 9 && echo locked && exec sleep 60"),
                  probe.LockFileName()});
    ASSERT_TRUE(holder.waitForReadyRead(10000)) << "the holder did not start";
    ASSERT_EQ(holder.readAll().trimmed(), QByteArray("locked"));

    QString error;
    EXPECT_FALSE(probe.TryAcquire(&error));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();

    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    ASSERT_TRUE(QFileInfo::exists(probe.LockFileName()));
    EXPECT_TRUE(probe.TryAcquire(&error)) << error.toStdString();
}

TEST_F(SingleInstanceTest, LockFolderIsOneThatExists)
{
    const QString runtime = m_runtime.path();
    QTemporaryDir temporary;
    const QString missing = runtime + QStringLiteral("/missing");
    const QString own = QStringLiteral("/veltrin-") + QString::number(::getuid());
    struct Case {
        std::optional<QString> runtime, temporary;
        QString folder;
    } cases[] = {
        {runtime, temporary.path(), runtime},
        {missing, temporary.path(), temporary.path() + own},
        {std::nullopt, temporary.path(), temporary.path() + own},
        {missing, missing, QStringLiteral("/tmp") + own},
        {std::nullopt, missing, QStringLiteral("/tmp") + own},
        {QString(), QString(), QStringLiteral("/tmp") + own},
        // A relative path would name another folder from each working folder.
        {QStringLiteral("."), QStringLiteral("tmp"), QStringLiteral("/tmp") + own},
    };
    for (const Case &c : cases) {
        ScopedVariable xdg("XDG_RUNTIME_DIR", c.runtime);
        ScopedVariable tmp("TMPDIR", c.temporary);
        EXPECT_EQ(SingleInstance::LockFolder(), c.folder)
            << c.runtime.value_or("(unset)").toStdString() << " "
            << c.temporary.value_or("(unset)").toStdString();
    }

    // With TMPDIR naming a missing folder, copies started from different working folders
    // still meet at one lock.
    ScopedVariable xdg("XDG_RUNTIME_DIR", std::nullopt);
    ScopedVariable tmp("TMPDIR", missing);
    const QString key = uniqueKey();
    const QString workingFolder = QDir::currentPath();
    SingleInstance first(key);
    ASSERT_TRUE(first.TryAcquire());
    QDir::setCurrent(temporary.path());
    SingleInstance second(key);
    EXPECT_FALSE(second.TryAcquire());
    EXPECT_EQ(activations(first, [&] { EXPECT_TRUE(second.ActivateFirstCopy()); }), 1);
    QDir::setCurrent(workingFolder);
}

TEST_F(SingleInstanceTest, NoFirstCopyToTell)
{
    SingleInstance lonely(uniqueKey());
    EXPECT_FALSE(lonely.ActivateFirstCopy(200));
}

// Without a runtime folder the lock lies in a folder of the user's own in the temporary
// folder: made with mode 0700, and refused with the reason when it is anything else.
TEST_F(SingleInstanceTest, PerUserFolderIsTheUsersOwnOrRefused)
{
    QTemporaryDir temporary;
    ScopedVariable xdg("XDG_RUNTIME_DIR", std::nullopt);
    ScopedVariable tmp("TMPDIR", temporary.path());
    const QString folder = SingleInstance::LockFolder();
    const QByteArray path = QFile::encodeName(folder);
    struct Case {
        const char *what;
        std::function<void()> prepare;
        const char *reason; // empty: the lock is taken
    } cases[] = {
        {"made anew", [] {}, ""},
        {"kept as it is", [&] { ASSERT_EQ(::mkdir(path.constData(), 0700), 0); }, ""},
        {"open to others",
         [&] {
             ASSERT_EQ(::mkdir(path.constData(), 0700), 0);
             ASSERT_EQ(::chmod(path.constData(), 0777), 0);
         },
         "permissions 0777"},
        {"a file", [&] { ASSERT_TRUE(QFile(folder).open(QIODevice::WriteOnly)); }, "not a folder"},
        {"a link to a folder", [&] { ASSERT_TRUE(QFile::link(temporary.path(), folder)); }, "not a folder"},
        {"another user's",
         [&] {
             ASSERT_EQ(::mkdir(path.constData(), 0700), 0);
             if (::chown(path.constData(), ::getuid() + 4321, ::getgid()) != 0)
                 GTEST_SKIP() << "no right to give a folder away";
         },
         "another user"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(path.constData());
        QDir(folder).removeRecursively();
        c.prepare();
        if (::testing::Test::IsSkipped())
            return;
        SingleInstance instance(uniqueKey());
        QString error;
        const bool taken = instance.TryAcquire(&error);
        EXPECT_EQ(taken, QByteArray(c.reason).isEmpty()) << error.toStdString();
        if (taken) {
            struct stat info;
            ASSERT_EQ(::lstat(path.constData(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0700u);
            EXPECT_TRUE(instance.LockFileName().startsWith(folder + u'/'));
        } else {
            EXPECT_TRUE(error.startsWith(folder)) << error.toStdString();
            EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        }
        instance.Release();
    }
}
