/*
 * Runs a dialog modally, or hands it to a hook set in place when one is present.
 */
#include "sensors/common/ModalDialog.h"

#include <QDialog>

namespace
{
ModalDialogHook modalHook = nullptr;
}

int RunModal(QDialog *dialog)
{
    return modalHook ? modalHook(dialog) : dialog->exec();
}

void SetModalDialogHook(ModalDialogHook hook)
{
    modalHook = hook;
}
