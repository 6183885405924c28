#pragma once
// What the measurement-window tests share: a host that records the commands a window sends
// and answers them from a script, message boxes recorded instead of shown, posted notices
// collected, and a program folder of the test's own (for the per-sensor settings file).
#include "core/AppParams.h"
#include "measure/MeasureHost.h"
#include "measure/MeasureMDIFM.h"
#include "measure/ReplyDispatcher.h"
#include "platform/AppMessage.h"
#include "platform/ProgramPath.h"
#include "platform/widgets/MessageBox.h"
#include "shell/QtPrinters.h"

#include <QCoreApplication>
#include <QMap>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// One command as the window sent it.
struct SentCommand {
    QString command;
    int replySize;
    bool operator==(const SentCommand &) const = default;
};

inline void PrintTo(const SentCommand &c, std::ostream *os)
{
    *os << '"' << c.command.toStdString() << "\" (" << c.replySize << ')';
}

// Answers commands from a table (the whole command text -> reply); a command without an
// entry gets "CONNECT: Ok." when it expects no answer and an empty text otherwise.
class ScriptedHost : public MeasureHost
{
public:
    ScriptedHost() { MeasureHost::Set(this); }
    ~ScriptedHost() override { MeasureHost::Set(nullptr); }

    bool RelayCommand(TfmMeasureMDI &sender, const QString &command, int replySize) override
    {
        sent.push_back({command, replySize});
        if (!hasDevice)
            return false;
        QString reply;
        if (replies.contains(command))
            reply = replies.value(command);
        else if (replySize == 0)
            reply = QStringLiteral("CONNECT: Ok.");
        if (onCommand)
            onCommand(command);
        sender.OnReply(command, reply, true);
        return true;
    }
    QString SensorModelCode(int index) const override { return models.value(index); }

    QStringList Commands() const
    {
        QStringList list;
        for (const SentCommand &c : sent)
            list.append(c.command);
        return list;
    }

    QMap<QString, QString> replies;
    QMap<int, QString> models;
    std::vector<SentCommand> sent;
    bool hasDevice = true;
    std::function<void(const QString &)> onCommand;
};

struct PostedNotice {
    int message;
    std::intptr_t wParam;
    std::intptr_t lParam;
    bool operator==(const PostedNotice &) const = default;
};

class NoticeCollector : public QObject
{
public:
    NoticeCollector() { SetAppMessageReceiver(this); }
    ~NoticeCollector() override { SetAppMessageReceiver(nullptr); }
    // Delivers what was posted and returns the notices of that number.
    std::vector<PostedNotice> Of(int message)
    {
        QCoreApplication::sendPostedEvents(this);
        std::vector<PostedNotice> list;
        for (const PostedNotice &n : notices)
            if (n.message == message)
                list.push_back(n);
        return list;
    }
    std::vector<PostedNotice> notices;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != AppMessageEvent::eventType())
            return QObject::event(e);
        const auto *m = static_cast<AppMessageEvent *>(e);
        notices.push_back({m->message(), m->wParam(), m->lParam()});
        return true;
    }
};

struct RecordedBox {
    QString text;
    QString caption;
    QMessageBox::StandardButtons buttons;
};

// Message boxes are recorded and answered with `boxAnswer`.
inline std::vector<RecordedBox> &RecordedBoxes()
{
    static std::vector<RecordedBox> boxes;
    return boxes;
}
inline QMessageBox::StandardButton &BoxAnswer()
{
    static QMessageBox::StandardButton answer = QMessageBox::Cancel;
    return answer;
}

class MeasureWindowTest : public ::testing::Test
{
protected:
    MeasureWindowTest()
    {
        RecordedBoxes().clear();
        BoxAnswer() = QMessageBox::Cancel;
        SetMessageBoxHook([](const QString &text, const QString &caption, QMessageBox::Icon,
                             QMessageBox::StandardButtons buttons) {
            RecordedBoxes().push_back({text, caption, buttons});
            return BoxAnswer();
        });
        SetProgramFileName(m_dir.filePath(QStringLiteral("Veltrin")));
        SetCommandLine({});
        ReplyDispatcher::ErrorBoxesEnabled = true;
    }
    ~MeasureWindowTest() override
    {
        SetMessageBoxHook(nullptr);
        SetProgramFileName(QString());
        ResetCommandLine();
    }

    QString IniPath() const { return m_dir.filePath(QStringLiteral("Veltrin.ini")); }

    // A window as the factory makes it: caption "<index> : <model>", serial, Tag.
    std::unique_ptr<TfmMeasureMDI> MakeWindow(const QString &model, int tag = 0,
                                              const QString &serial = QStringLiteral("1234"))
    {
        host.models[tag] = model;
        auto window = std::make_unique<TfmMeasureMDI>();
        window->setWindowTitle(QString::number(tag) + QStringLiteral(" : ") + model);
        window->SetSerial(serial);
        window->Tag = tag;
        return window;
    }

    QTemporaryDir m_dir;
    ScriptedHost host;
    NoticeCollector notices;
};
