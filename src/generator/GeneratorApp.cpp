#include "generator/GeneratorApp.h"

#include "generator/AlsaMixer.h"
#include "generator/AlsaSoundOutput.h"
#include "generator/GeneratorFM.h"
#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace
{

void report(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

void quitLaterUnderTest(TfmGenerator *window)
{
    bool ok = false;
    const int delay = qEnvironmentVariableIntValue("VELTRIN_QUIT_AFTER_MS", &ok);
    if (!ok)
        return;
    QTimer::singleShot(0, window, [window] {
        report("MAIN WINDOW [" + window->windowTitle().toUtf8() + "] " +
               (window->isVisible() ? "visible" : "hidden") + "\n");
    });
    QTimer::singleShot(std::max(delay, 0), window, [] { QApplication::exit(0); });
}

int run()
{
    tAlsaSoundOutput output;
    tAlsaMixer mixer;
    TfmGenerator window(&output, &mixer);
    window.show();
    quitLaterUnderTest(&window);
    return QApplication::exec();
}

} // namespace

int GeneratorMain()
{
    QApplication::setApplicationName(QStringLiteral("Generator"));
    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("Tahoma"));
    QApplication::setFont(font);
    try {
        return run();
    } catch (const std::exception &e) {
        ShowError(nullptr, QString::fromUtf8(e.what()));
    } catch (...) {
        ShowError(nullptr, QStringLiteral("Non-VCL Exception"));
    }
    return 0;
}
