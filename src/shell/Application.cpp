#include "shell/Application.h"

#include "catalogue/MainDM.h"
#include "core/Exceptions.h"
#include "core/LogFile.h"
#include "platform/ProgramPath.h"
#include "platform/SingleInstance.h"
#include "platform/StringTable.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/QtDialogLanguage.h"
#include "shell/DriverWarnings.h"
#include "shell/MainFM.h"
#include "shell/ShellIcons.h"
#include "shell/WindowFactory.h"

#include <QApplication>
#include <QFont>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace
{

constexpr int kSystemError = 903;
constexpr int kNoSynchronisation = 1002;
const QString kInstanceKey = QStringLiteral("Veltrin-{C4BC8DBF-CE0B-4714-985D-2AEEC4B4F6D6}");

void freeLog()
{
    delete ProgramLog;
    ProgramLog = nullptr;
}

void reportError(const QString &message)
{
    ShowError(nullptr, message);
}

void quitLaterUnderTest()
{
    bool ok = false;
    const int delay = qEnvironmentVariableIntValue("VELTRIN_QUIT_AFTER_MS", &ok);
    if (!ok || !fmMain)
        return;
    QTimer::singleShot(0, fmMain, [] {
        const QByteArray report = "MAIN WINDOW [" + fmMain->windowTitle().toUtf8() + "] " +
                                  (fmMain->isVisible() ? "visible" : "hidden") + "\n";
        std::fwrite(report.constData(), 1, size_t(report.size()), stderr);
        std::fflush(stderr);
    });
    // exit(), not quit(): quitting closes the windows first, and the main window asks.
    // The main window's timers stop first: on a busy machine the start-up timer may be due
    // in the same pass, and the run must end as it stands when the delay is over.
    QTimer::singleShot(std::max(delay, 0), fmMain, [] {
        for (QTimer *timer : fmMain->findChildren<QTimer *>())
            timer->stop();
        QApplication::exit(0);
    });
}

// The data module, then the main window, the message loop, and the end of the run.
void run()
{
    ProgramLog = new tLogFile(ProgramFileWithExtension(QStringLiteral(".log")));
    ProgramLog->Log(LoadStr(5000));
    try {
        // The main window's constructor and start-up read the catalogue: the data module
        // comes first.
        if (!dmMain)
            dmMain = new TdmMain();
        fmMain = new TfmMain();
        fmMain->SetSensorWindows(std::make_unique<WindowFactory>());
        fmMain->showMaximized();
        quitLaterUnderTest();
        QApplication::exec();
        // The main window goes before the last line, so what its closing logs (devices,
        // threads) still has the log and comes before the closing line.
        delete fmMain;
        fmMain = nullptr;
        ProgramLog->Log(LoadStr(5001) + QStringLiteral("\r\n"));
        freeLog();
    } catch (const EAbort &) {
        delete fmMain;
        fmMain = nullptr;
        freeLog();
        throw;
    } catch (const std::exception &e) {
        delete fmMain;
        fmMain = nullptr;
        ProgramLog->Log(QString::fromUtf8(e.what()) + QStringLiteral("\r\n"));
        freeLog();
        throw;
    } catch (...) {
        delete fmMain;
        fmMain = nullptr;
        freeLog();
        throw;
    }
}

} // namespace

void SetTrueTypeFont()
{
    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("Tahoma"));
    QApplication::setFont(font);
}

void PrepareApplication()
{
    // No display name: the desktop would add it to every window's title, and the program's
    // captions are shown exactly as they are.
    QApplication::setApplicationName(QStringLiteral("Veltrin"));
    QApplication::setWindowIcon(ApplicationIcon());
    InstallQtDialogLanguage();
    InstallDriverWarningHandlers();
}

QString ProgramInstanceKey()
{
    return kInstanceKey;
}

int ApplicationMain()
{
    PrepareApplication();
    SingleInstance instance(kInstanceKey);
    try {
        QString error;
        if (!instance.TryAcquire(&error)) {
            if (!error.isEmpty())
                throw Exception(LoadStr(kSystemError) + LoadStr(kNoSynchronisation) + error);
            // Another copy runs: bring it up and end without a log or a window.
            instance.ActivateFirstCopy();
            return 0;
        }
        QObject::connect(&instance, &SingleInstance::ActivationRequested, [] {
            if (!fmMain)
                return;
            fmMain->BringToFront();
            if (qEnvironmentVariableIsSet("VELTRIN_QUIT_AFTER_MS")) {
                std::fputs("MAIN WINDOW ACTIVATED\n", stderr);
                std::fflush(stderr);
            }
        });
        run();
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        instance.Release();
        reportError(QString::fromUtf8(e.what()));
    } catch (...) {
        instance.Release();
        reportError(QStringLiteral("Non-VCL Exception"));
    }
    instance.Release();
    delete dmMain;
    dmMain = nullptr;
    return 0;
}
