#include "shell/CancellableProgressFM.h"

#include "platform/StringTable.h"
#include "platform/widgets/FormTranslator.h"
#include "platform/widgets/MessageBox.h"

#include <QCloseEvent>
#include <QProgressBar>

namespace
{
constexpr int kCancelQuestion = 5009;
}

TfmCancellableProgress::TfmCancellableProgress(QWidget *owner) : TfmProgress(owner)
{
    setObjectName(QStringLiteral("fmCancellableProgress"));
    // A dialog frame with only the system menu, so that the window has a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Подождите..."));
    setFixedSize(428, 78);
    pb->setFixedHeight(41);
    TranslateForm(this);
}

bool TfmCancellableProgress::FormCloseQuery()
{
    return ShowMessage(this, LoadStr(kCancelQuestion), Caption::Confirmation, QMessageBox::Question,
                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TfmCancellableProgress::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    SetTag(1);
    event->accept(); // closing only hides the window; its owner frees it
}
