/*
 * Starts the generator. It sets the application name, the dialog language and the Tahoma font,
 * then claims the single-instance lock. If the lock fails with an error text, that text is shown.
 * If another copy holds the lock, that copy is asked to come forward and this one returns 0.
 * Otherwise run builds the sound output, the mixer and the window on its stack, handles later
 * activation requests from other copies, runs the event loop, and the lock is released afterwards.
 * Any exception is shown in a message box, and the result is then 0.
 */
#include "generator/GeneratorApp.h"

#include "generator/AlsaMixer.h"
#include "generator/AlsaSoundOutput.h"
#include "generator/GeneratorFM.h"
#include "platform/SingleInstance.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/QtDialogLanguage.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace
{

// Every copy must use the same key for SingleInstance to detect the others.
const QString kInstanceKey = QStringLiteral("Generator-{DDEF2438-F3D0-4F97-9A8C-B9799D4DA0AE}");
const QString kSystemError = QStringLiteral("Системная ошибка: ");
const QString kNoSynchronisation =
    QStringLiteral("Невозможно создать обьект синхронизации.\r\nСистема сообщает: ");

class EStartError : public std::runtime_error
{
public:
    explicit EStartError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Writes the raw bytes and flushes at once, so a test reading the stream sees each line as soon as
// it is reported.
void report(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

void quitLaterUnderTest(TfmGenerator *window)
{
    bool ok = false;
    // ok is false when the variable is unset or not an integer, and then no timer is set.
    const int delay = qEnvironmentVariableIntValue("VELTRIN_QUIT_AFTER_MS", &ok);
    if (!ok)
        return;
    // A zero-delay timer fires once the event loop runs, after show, so the report gives the
    // window's real visibility. Both timers belong to the window.
    QTimer::singleShot(0, window, [window] {
        report("MAIN WINDOW [" + window->windowTitle().toUtf8() + "] " +
               (window->isVisible() ? "visible" : "hidden") + "\n");
    });
    // A negative delay is treated as 0.
    QTimer::singleShot(std::max(delay, 0), window, [] { QApplication::exit(0); });
}

int run(SingleInstance &instance)
{
    // The output and mixer are declared before the window, so they outlive it; the window's
    // destructor calls Stop on the output.
    tAlsaSoundOutput output;
    tAlsaMixer mixer;
    TfmGenerator window(&output, &mixer);
    QObject::connect(&instance, &SingleInstance::ActivationRequested, &window, [&window] {
        // Clears the minimized state before showing, so a minimized first copy comes back restored
        // and active.
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window.show();
        window.raise();
        window.activateWindow();
        if (qEnvironmentVariableIsSet("VELTRIN_QUIT_AFTER_MS"))
            report("MAIN WINDOW ACTIVATED\n");
    });
    window.show();
    quitLaterUnderTest(&window);
    return QApplication::exec();
}

} // namespace

int GeneratorMain()
{
    QApplication::setApplicationName(QStringLiteral("Generator"));
    InstallQtDialogLanguage();
    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("Tahoma"));
    QApplication::setFont(font);
    SingleInstance instance(kInstanceKey);
    try {
        QString error;
        if (!instance.TryAcquire(&error)) {
            if (!error.isEmpty())
                throw EStartError(kSystemError + kNoSynchronisation + error);
            // Another copy runs: bring its window up and end without one of our own.
            instance.ActivateFirstCopy();
            return 0;
        }
        const int result = run(instance);
        instance.Release();
        return result;
    } catch (const std::exception &e) {
        ShowError(nullptr, QString::fromUtf8(e.what()));
    } catch (...) {
        ShowError(nullptr, QStringLiteral("Non-VCL Exception"));
    }
    return 0;
}
