#include "platform/widgets/MessageBox.h"

#include "platform/StringTable.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <cstdio>

namespace
{

std::atomic<MessageBoxHook> g_hook{nullptr};

// With VELTRIN_AUTO_ANSWER set in the environment, every box is shown as usual, reports
// its caption and text on the standard error stream and answers itself with its default
// button. Runs of the whole program under a test use it so that no box waits for a user.
bool autoAnswer()
{
    return qEnvironmentVariableIsSet("VELTRIN_AUTO_ANSWER");
}

} // namespace

QMessageBox::StandardButton ShowMessage(QWidget *parent, const QString &text, int captionId,
                                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    return ShowMessageCaptioned(parent, text, LoadStr(captionId), icon, buttons, defaultButton);
}

QMessageBox::StandardButton ShowMessageCaptioned(QWidget *parent, const QString &text, const QString &caption,
                                                 QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton)
{
    if (MessageBoxHook hook = g_hook.load())
        return hook(text, caption, icon, buttons);

    QMessageBox box(icon, caption, text, buttons, parent);
    // Modality first: the message box re-applies its own flags when modality changes.
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    if (autoAnswer()) {
        QTimer::singleShot(0, &box, [&box] {
            const QByteArray report =
                "MESSAGE BOX [" + box.windowTitle().toUtf8() + "] " + box.text().toUtf8() + "\n";
            std::fwrite(report.constData(), 1, size_t(report.size()), stderr);
            std::fflush(stderr);
            QAbstractButton *button = box.defaultButton();
            if (!button && !box.buttons().isEmpty())
                button = box.buttons().first();
            if (button)
                button->click();
            else
                box.close();
        });
    }
    box.show();
    box.raise();
    box.activateWindow();
    const int result = box.exec();
    return static_cast<QMessageBox::StandardButton>(result);
}

void ShowError(QWidget *parent, const QString &text)
{
    ShowMessage(parent, text, Caption::Error, QMessageBox::Critical);
}

void SetMessageBoxHook(MessageBoxHook hook)
{
    g_hook.store(hook);
}
