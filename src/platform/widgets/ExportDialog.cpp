/*
 * Builds an export save dialog that accepts a new file name and returns it unshown, for the caller
 * to open.
 */
#include "platform/widgets/ExportDialog.h"

#include <QFileDialog>

QFileDialog *NewExportDialog(QWidget *parent, const char *name, const QString &filter, const QString &suffix)
{
    auto *dialog = new QFileDialog(parent, QStringLiteral("Экспорт данных"));
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The given filter comes first, so it starts selected.
    dialog->setNameFilters({filter, QStringLiteral("Все файлы (*.*)")});
    dialog->setDefaultSuffix(suffix);
    return dialog;
}
