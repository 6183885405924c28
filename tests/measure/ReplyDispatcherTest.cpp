// The reply dispatcher without a window: the error-box rule, the order in which handlers
// see a reply, nested dispatch from inside a handler, and a handler's exception.
#include "measure/ReplyDispatcher.h"
#include "shell/QtPrinters.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

namespace
{

const QString Refused = QStringLiteral("CONNECT: Error #14                     ");

// A dispatcher with recording handlers and a recording error box.
class Dispatch : public ::testing::Test
{
protected:
    void SetUp() override { ReplyDispatcher::ErrorBoxesEnabled = true; }
    void TearDown() override { ReplyDispatcher::ErrorBoxesEnabled = true; }

    // Records "<name> <command> <reply>" and sets handled when asked to.
    TReplyHandler Recorder(const QString &name, bool handles)
    {
        return [this, name, handles](const QString &command, const QString &reply, bool &handled) {
            calls.append(name + ' ' + command + ' ' + reply);
            handled = handles;
        };
    }

    void Send(const QString &command, const QString &reply, bool showErrors = true, bool configurator = false)
    {
        dispatcher.Dispatch(command, reply, showErrors, configurator, [this](const QString &text) {
            boxes.append(text);
            return answerOk;
        });
    }

    ReplyDispatcher dispatcher;
    QStringList calls;
    QStringList boxes;
    bool answerOk = true;
};

} // namespace

TEST_F(Dispatch, ErrorRepliesShowABoxOnlyWhereAllowedAndReachOnlyTheTableHandlers)
{
    for (const char *command :
         {"FREQ=?", "RAW", "UNITS=?", "CAPTION=?", "GYRO_THRESHOLD=?", "GYRO_NOISE=?", "TABLE=?", "TABLE=?x"})
        dispatcher.ExactReplies.Add(QString::fromLatin1(command), Recorder(QStringLiteral("exact"), true));
    dispatcher.PrefixReplies.Add(QStringLiteral("TABLE"), Recorder(QStringLiteral("key"), true));

    const struct {
        const char *command;
        QString reply;
        bool showErrors, configurator, enabledBefore, answerOk;
        bool box, handlers, enabledAfter;
    } cases[] = {
        // command, reply, show, configurator, enabled, OK | box, handlers, enabled after
        {"FREQ=?", Refused, true, false, true, true, true, false, false},
        {"FREQ=?", Refused, true, false, true, false, true, false, true},   // Cancel keeps boxes on
        {"FREQ=?", Refused, true, false, false, true, false, false, false}, // boxes were turned off
        {"FREQ=?", Refused, false, false, true, true, false, false, true},
        {"FREQ=?", Refused, true, true, true, true, false, false, true}, // configurator open
        {"RAW", Refused, true, false, true, true, false, false, true},
        {"UNITS=?", Refused, true, false, true, true, false, false, true},
        {"CAPTION=?", Refused, true, false, true, true, false, false, true},
        {"GYRO_THRESHOLD=?", Refused, true, false, true, true, false, false, true},
        {"GYRO_NOISE=?", Refused, true, false, true, true, false, false, true},
        // The table query's handlers learn of the refusal; the flag is left as it was.
        {"TABLE=?", Refused, true, false, false, true, false, true, false},
        {"TABLE=?", Refused, true, false, true, true, false, true, true},
        // Only the exact text is exempt.
        {"TABLE=?x", Refused, true, false, true, false, true, false, true},
        // Not an error reply: dispatched, and boxes come back on.
        {"FREQ=?", QStringLiteral("1000 CONNECT: Error"), true, false, false, true, false, true, true},
        {"FREQ=?", QStringLiteral("connect: error"), true, false, false, true, false, true, true},
        {"FREQ=?", QStringLiteral(" CONNECT: Error"), true, false, false, true, false, true, true},
        {"FREQ=?", QString(), true, false, false, true, false, true, true},
    };
    for (const auto &c : cases) {
        const QString command = QString::fromLatin1(c.command);
        SCOPED_TRACE((command + " / " + c.reply + " / case " + QString::number(&c - cases)).toStdString());
        calls.clear();
        boxes.clear();
        ReplyDispatcher::ErrorBoxesEnabled = c.enabledBefore;
        answerOk = c.answerOk;
        Send(command, c.reply, c.showErrors, c.configurator);
        EXPECT_EQ(boxes.size(), c.box ? 1 : 0);
        if (c.box && !boxes.isEmpty()) {
            EXPECT_EQ(boxes[0], "Ошибка: \r\n ->" + command + "\r\n <-" + c.reply);
        }
        EXPECT_EQ(calls, c.handlers ? QStringList{"exact " + command + ' ' + c.reply} : QStringList{});
        EXPECT_EQ(ReplyDispatcher::ErrorBoxesEnabled, c.enabledAfter);
    }
}

TEST_F(Dispatch, OkInOneWindowsBoxSilencesEveryWindowUntilAnyGoodReply)
{
    ReplyDispatcher other;
    int otherHandled = 0;
    other.ExactReplies.Add(QStringLiteral("FREQ=?"), [&](const QString &, const QString &, bool &handled) {
        ++otherHandled;
        handled = true;
    });
    auto box = [this](const QString &text) {
        boxes.append(text);
        return true;
    };

    dispatcher.Dispatch(QStringLiteral("FREQ=?"), Refused, true, false, box);
    other.Dispatch(QStringLiteral("FREQ=?"), Refused, true, false, box);
    EXPECT_EQ(boxes.size(), 1);
    // A good reply in the other window turns the boxes on for this one as well.
    other.Dispatch(QStringLiteral("FREQ=?"), QStringLiteral("1000"), true, false, box);
    EXPECT_EQ(otherHandled, 1);
    dispatcher.Dispatch(QStringLiteral("FREQ=?"), Refused, true, false, box);
    EXPECT_EQ(boxes.size(), 2);
    // No box function: nothing shown, nothing changed.
    ReplyDispatcher::ErrorBoxesEnabled = true;
    dispatcher.Dispatch(QStringLiteral("FREQ=?"), Refused, true, false, {});
    EXPECT_TRUE(ReplyDispatcher::ErrorBoxesEnabled);
}

TEST_F(Dispatch, WholeCommandHandlersFirstInRegistrationOrderThenTheKeys)
{
    // Exact handlers that decline pass the reply on, also to the key handlers.
    dispatcher.ExactReplies.Add(QStringLiteral("FREQ=?"), Recorder(QStringLiteral("e1"), false));
    dispatcher.ExactReplies.Add(QStringLiteral("FREQ=?"), Recorder(QStringLiteral("e2"), true));
    dispatcher.ExactReplies.Add(QStringLiteral("FREQ=?"), Recorder(QStringLiteral("e3"), true));
    dispatcher.ExactReplies.Add(QStringLiteral("MODE=A B"), Recorder(QStringLiteral("e4"), false));
    dispatcher.PrefixReplies.Add(QStringLiteral("FREQ"), Recorder(QStringLiteral("k1"), false));
    dispatcher.PrefixReplies.Add(QStringLiteral("FREQ"), Recorder(QStringLiteral("k2"), true));
    dispatcher.PrefixReplies.Add(QStringLiteral("FREQ"), Recorder(QStringLiteral("k3"), true));
    dispatcher.PrefixReplies.Add(QStringLiteral("MODE"), Recorder(QStringLiteral("k4"), true));
    dispatcher.PrefixReplies.Add(QStringLiteral("GET"), Recorder(QStringLiteral("k5"), true));
    dispatcher.PrefixReplies.Add(QStringLiteral("PARAM_COUNT"), Recorder(QStringLiteral("k6"), true));

    const struct {
        const char *command;
        QStringList calls;
    } cases[] = {
        {"FREQ=?", {"e1 FREQ=? r", "e2 FREQ=? r"}},
        {"FREQ=500", {"k1 FREQ=500 r", "k2 FREQ=500 r"}},
        {"MODE=A B", {"e4 MODE=A B r", "k4 MODE=A B r"}}, // the "=" comes before the blank
        {"GET 5", {"k5 GET 5 r"}},
        {"PARAM_COUNT", {}}, // no key, no exact entry: dropped
        {"freq=500", {}},    // keys compare with case
        {"UNKNOWN=1", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        calls.clear();
        Send(QString::fromLatin1(c.command), QStringLiteral("r"));
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(Dispatch, AHandlerThatSendsACommandSeesItsReplyDispatchedBeforeItGoesOn)
{
    // The hub count handler asks for every sub-sensor's name from inside its own dispatch;
    // the channel answers at once, as the main window's relay does.
    auto send = [this](const QString &command) {
        const QString reply = command == "HARDWARE_SENSOR=1" ? Refused : "name" + command.right(1);
        calls.append("send " + command);
        Send(command, reply);
    };
    dispatcher.ExactReplies.Add(QStringLiteral("HARDWARE_SENSORS_COUNT=?"),
                                [&](const QString &, const QString &reply, bool &handled) {
                                    for (int i = 0; i < reply.trimmed().toInt(); ++i)
                                        send(QStringLiteral("HARDWARE_SENSOR=%1").arg(i));
                                    calls.append(QStringLiteral("count done"));
                                    handled = true;
                                });
    dispatcher.PrefixReplies.Add(QStringLiteral("HARDWARE_SENSOR"), Recorder(QStringLiteral("name"), true));
    // A handler may register further handlers while a dispatch runs.
    dispatcher.ExactReplies.Add(
        QStringLiteral("PARAM 0"), [&](const QString &, const QString &reply, bool &handled) {
            dispatcher.ExactReplies.Add(reply, Recorder(QStringLiteral("added"), true));
            send(reply);
            handled = true;
        });

    answerOk = false;
    Send(QStringLiteral("HARDWARE_SENSORS_COUNT=?"), QStringLiteral(" 3 "));
    EXPECT_EQ(calls,
              (QStringList{"send HARDWARE_SENSOR=0", "name HARDWARE_SENSOR=0 name0", "send HARDWARE_SENSOR=1",
                           "send HARDWARE_SENSOR=2", "name HARDWARE_SENSOR=2 name2", "count done"}));
    // The refused inner command showed its box and reached no handler.
    EXPECT_EQ(boxes, QStringList{"Ошибка: \r\n ->HARDWARE_SENSOR=1\r\n <-" + Refused});

    calls.clear();
    Send(QStringLiteral("PARAM 0"), QStringLiteral("GAIN=?"));
    EXPECT_EQ(calls, (QStringList{"send GAIN=?", "added GAIN=? name?"}));
}

TEST_F(Dispatch, AHandlersExceptionEndsTheDispatchAndReachesTheCaller)
{
    dispatcher.ExactReplies.Add(QStringLiteral("FREQ=?"), Recorder(QStringLiteral("first"), false));
    dispatcher.ExactReplies.Add(QStringLiteral("FREQ=?"), [](const QString &, const QString &, bool &) {
        throw std::runtime_error("TfmMeasureMDI::OnGetFreq: bad reply");
    });
    dispatcher.ExactReplies.Add(QStringLiteral("FREQ=?"), Recorder(QStringLiteral("third"), true));
    dispatcher.PrefixReplies.Add(QStringLiteral("FREQ"), Recorder(QStringLiteral("key"), true));
    // A handler whose nested command fails: the outer handler does not go on either.
    dispatcher.ExactReplies.Add(QStringLiteral("OUTER"), [this](const QString &, const QString &, bool &) {
        calls.append(QStringLiteral("outer before"));
        Send(QStringLiteral("FREQ=?"), QStringLiteral("x"));
        calls.append(QStringLiteral("outer after"));
    });

    EXPECT_THROW(Send(QStringLiteral("FREQ=?"), QStringLiteral("x")), std::runtime_error);
    EXPECT_EQ(calls, QStringList{"first FREQ=? x"});

    calls.clear();
    EXPECT_THROW(Send(QStringLiteral("OUTER"), QStringLiteral("y")), std::runtime_error);
    EXPECT_EQ(calls, (QStringList{"outer before", "first FREQ=? x"}));

    // The dispatcher is intact afterwards.
    calls.clear();
    Send(QStringLiteral("FREQ=5"), QStringLiteral("z"));
    EXPECT_EQ(calls, QStringList{"key FREQ=5 z"});
}
