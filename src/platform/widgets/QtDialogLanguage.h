#pragma once
// Qt's own texts (file dialogs, the standard buttons of message boxes, context menus of
// edit fields) in the program's language, and Qt's own dialogs in place of the desktop's,
// so that those texts are the ones the user sees.
#include <QLocale>

// Loads Qt's translation for `language` from Qt's translations folder (or `folder` when
// given) and installs it in the application. False when no translation file was found; the
// texts then stay English. A second call replaces the first one's translation.
bool InstallQtDialogLanguage(const QLocale &language = QLocale(QLocale::Russian, QLocale::Russia),
                             const QString &folder = QString());

// Takes the installed translation out again and gives the desktop its dialogs back.
void RemoveQtDialogLanguage();
