#pragma once
// Runs a file dialog of the video windows modally and gives the chosen file, or an empty
// text when the user cancelled. Tests answer in place of the user.
#include <QString>
#include <functional>

class QFileDialog;

QString RunFileDialog(QFileDialog &dialog);

// The hook sees the prepared dialog (name, filters, mode) and returns the file; it may
// choose a filter with selectNameFilter. An empty function goes back to the real dialog.
using FileDialogHook = std::function<QString(QFileDialog &dialog)>;
void SetFileDialogHook(FileDialogHook hook);
