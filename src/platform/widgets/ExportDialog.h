#pragma once
// The save dialog of the windows' exports: caption "Экспорт данных", the kind of file asked
// for and "all files", the kind's suffix added to a name typed without one. `name` is the
// dialog's object name, by which tests find it.
#include <QString>

class QFileDialog;
class QWidget;

QFileDialog *NewExportDialog(QWidget *parent, const char *name, const QString &filter, const QString &suffix);
