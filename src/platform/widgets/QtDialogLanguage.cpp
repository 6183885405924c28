/*
 * Keeps at most one Qt translator installed, held in a function-local static, and turns off the
 * desktop's native dialogs while a translation is requested.
 */
#include "platform/widgets/QtDialogLanguage.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace
{

QTranslator *&installed()
{
    static QTranslator *translator = nullptr;
    return translator;
}

} // namespace

bool InstallQtDialogLanguage(const QLocale &language, const QString &folder)
{
    // Removing first keeps a single translator installed; it also clears the native-dialogs
    // attribute, which the next line sets again.
    RemoveQtDialogLanguage();
    // A desktop's own file dialog would ignore the translation and show its own language.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    const QString path = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto *translator = new QTranslator(qApp);
    // Tries the locale's qtbase file names in path. On failure nothing is installed, and native
    // dialogs stay off.
    if (!translator->load(language, QStringLiteral("qtbase"), QStringLiteral("_"), path)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed() = translator;
    return true;
}

void RemoveQtDialogLanguage()
{
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
    if (QTranslator *translator = installed()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        installed() = nullptr;
    }
}
