#pragma once
// The OK and "Отмена" buttons of the framework's small dialogs: a right-aligned row, OK the
// default button, "Отмена" rejecting the dialog. What OK does is the dialog's own choice.
class QDialog;
class QHBoxLayout;
class QPushButton;

QHBoxLayout *OkCancelRow(QDialog *dialog, QPushButton *&ok, QPushButton *&cancel);
