#pragma once
// Answers a file dialog as a user does: types the name into its name field and presses its
// button. (Its selection calls are not used: the dialog lists the folder in the background,
// and a listing that arrives in between, or the name field having the focus, undoes what
// they set, so the dialog stays open.)
#include <QFileDialog>
#include <QLineEdit>
#include <gtest/gtest.h>

inline void TypeAndAccept(QFileDialog *dialog, const QString &name)
{
    ASSERT_NE(dialog, nullptr);
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
    static_cast<QDialog *>(dialog)->accept();
}
