#include "shell/Application.h"

#include "core/Exceptions.h"
#include "core/LogFile.h"
#include "platform/ProgramPath.h"
#include "platform/StringTable.h"
#include "platform/widgets/MessageBox.h"
#include "shell/MainFM.h"

#include <QApplication>
#include <QFont>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

void reportError(const QString &message)
{
    if (ProgramLog) {
        ProgramLog->Log(message + QStringLiteral("\r\n"));
        delete ProgramLog;
        ProgramLog = nullptr;
    }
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
    QTimer::singleShot(std::max(delay, 0), fmMain, [] { QApplication::quit(); });
}

} // namespace

void SetTrueTypeFont()
{
    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("Tahoma"));
    QApplication::setFont(font);
}

int ApplicationMain()
{
    QApplication::setApplicationName(QStringLiteral("Veltrin"));
    try {
        ProgramLog = new tLogFile(ProgramFileWithExtension(QStringLiteral(".log")));
    } catch (const std::exception &e) {
        ShowError(nullptr, QString::fromUtf8(e.what()));
        return 0;
    }
    ProgramLog->Log(LoadStr(5000));
    try {
        fmMain = new TfmMain();
        fmMain->show();
        quitLaterUnderTest();
        QApplication::exec();
        // The main window goes before the last line, so what its closing logs (devices,
        // threads) still has the log and comes before the closing line.
        delete fmMain;
        fmMain = nullptr;
        ProgramLog->Log(LoadStr(5001) + QStringLiteral("\r\n"));
        delete ProgramLog;
        ProgramLog = nullptr;
    } catch (const EAbort &) {
        delete fmMain;
        fmMain = nullptr;
        delete ProgramLog;
        ProgramLog = nullptr;
    } catch (const std::exception &e) {
        delete fmMain;
        fmMain = nullptr;
        reportError(QString::fromUtf8(e.what()));
    } catch (...) {
        delete fmMain;
        fmMain = nullptr;
        reportError(QStringLiteral("Non-VCL Exception"));
    }
    return 0;
}
