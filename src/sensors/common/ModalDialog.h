#pragma once
// Shows a window's own dialog modally. Tests put a hook in place that fills the dialog
// and answers it, so that no modal loop waits for a user.
class QDialog;

using ModalDialogHook = int (*)(QDialog *dialog);
// The dialog's result (QDialog::Accepted or Rejected).
int RunModal(QDialog *dialog);
void SetModalDialogHook(ModalDialogHook hook);
