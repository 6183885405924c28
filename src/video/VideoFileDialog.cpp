/*
 * Runs a file dialog modally, or asks the installed hook instead.
 */
#include "video/VideoFileDialog.h"

#include <QFileDialog>

namespace
{
FileDialogHook &hook()
{
    // Function-local static, built on first use.
    static FileDialogHook installed;
    return installed;
}
} // namespace

void SetFileDialogHook(FileDialogHook h)
{
    hook() = std::move(h);
}

QString RunFileDialog(QFileDialog &dialog)
{
    if (hook())
        return hook()(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}
