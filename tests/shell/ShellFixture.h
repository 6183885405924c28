#pragma once
// What the main-window tests share: a program folder of their own with a settings file,
// message boxes and input boxes answered by the test, modal windows handled by a callback,
// and a record of the sensor windows the list would open.
#include "QtPrinters.h"
#include "core/CapturedLog.h"
#include "platform/ProgramPath.h"
#include "platform/widgets/MessageBox.h"
#include "shell/DeviceSearch.h"
#include "shell/SensorWindows.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItem>
#include <functional>
#include <gtest/gtest.h>

struct ShownBox {
    QString text;
    QString caption;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

// Message boxes are recorded and answered with the next queued answer (Yes when none).
class BoxRecorder
{
public:
    BoxRecorder()
    {
        boxes().clear();
        answers().clear();
        SetMessageBoxHook(&BoxRecorder::hook);
    }
    ~BoxRecorder() { SetMessageBoxHook(nullptr); }
    static QList<ShownBox> &boxes()
    {
        static QList<ShownBox> list;
        return list;
    }
    static QList<QMessageBox::StandardButton> &answers()
    {
        static QList<QMessageBox::StandardButton> list;
        return list;
    }

private:
    static QMessageBox::StandardButton hook(const QString &text, const QString &caption,
                                            QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)
    {
        boxes().append({text, caption, icon, buttons});
        return answers().isEmpty() ? QMessageBox::Yes : answers().takeFirst();
    }
};

// Records what checking and clearing lines asks of the window factory.
class RecordingSensorWindows : public SensorWindows
{
public:
    explicit RecordingSensorWindows(QStringList *events) : m_events(events) {}
    void SensorChecked(TfmMain &, QTreeWidgetItem *line) override
    {
        m_events->append("open " + line->text(0));
    }
    void SensorCleared(TfmMain &, QTreeWidgetItem *line) override
    {
        m_events->append("close " + line->text(0));
    }

private:
    QStringList *m_events;
};

// Processes events until the condition holds or the time is up.
inline bool WaitUntil(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Runs `handle` on the next modal window that opens (within `ms`), inside its own loop.
// The wait is long because a loaded machine may take many seconds to open a file dialog;
// giving up early would leave that dialog waiting for an answer that never comes.
inline void OnNextModal(std::function<void(QWidget *)> handle, int ms = 60000)
{
    auto *timer = new QTimer;
    auto *elapsed = new QElapsedTimer;
    elapsed->start();
    QObject::connect(timer, &QTimer::timeout, [timer, elapsed, handle, ms] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal && elapsed->elapsed() < ms)
            return;
        timer->stop();
        timer->deleteLater();
        delete elapsed;
        if (modal)
            handle(modal);
    });
    timer->start(20);
}

// The settings of a program that searches only the serial ports named (";" between
// them), with no reply time-out of its own.
inline QStringList SerialOnlySettings(const QString &ports)
{
    return {"UseFTDI=0", "UseCDC=1", "UseHID=0", "UseBLE=0", "Timeout=0", "SerialPorts=" + ports};
}

// A program folder with a settings file, and no system serial ports in the search.
class TestProgramFolder
{
public:
    explicit TestProgramFolder(const QStringList &settings)
    {
        SetProgramFileName(m_dir.filePath(QStringLiteral("Veltrin")));
        writeSettings(settings);
        QDir(m_dir.path()).mkdir(QStringLiteral("tty"));
        tDeviceSearch::SetSerialPortFolders(m_dir.filePath(QStringLiteral("tty")),
                                            m_dir.filePath(QStringLiteral("tty")));
    }
    ~TestProgramFolder()
    {
        tDeviceSearch::SetSerialPortFolders(QString(), QString());
        SetProgramFileName(QString());
    }
    void writeSettings(const QStringList &lines)
    {
        QFile file(m_dir.filePath(QStringLiteral("Veltrin.cfg")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString settingsText() const
    {
        QFile file(m_dir.filePath(QStringLiteral("Veltrin.cfg")));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

private:
    QTemporaryDir m_dir;
};
