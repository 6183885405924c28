/*
 * Answers with the override set by SetProgramFileName, read under a mutex, or else with the
 * /proc/self/exe link, resolved once into a function-local static. The folder and sibling-file
 * helpers go through ProgramFileName, so an override moves them too.
 */
#include "platform/ProgramPath.h"

#include <QFileInfo>
#include <mutex>

namespace
{
std::mutex g_mutex;
QString g_override;

QString runningProgram()
{
    // The link resolves to the executable even before a QCoreApplication exists.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}
} // namespace

QString ProgramFileName()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_override.isEmpty())
            return g_override;
    }
    static const QString path = runningProgram();
    return path;
}

QString ProgramFolder()
{
    return QFileInfo(ProgramFileName()).absolutePath();
}

QString ProgramFileWithExtension(const QString &extension)
{
    const QString path = ProgramFileName();
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // dot > 0 keeps a name that only starts with a point whole: '.tool' gives '.tool.cfg'.
    const QString base = dot > 0 ? name.left(dot) : name;
    return info.absolutePath() + u'/' + base + extension;
}

void SetProgramFileName(const QString &fileName)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_override = fileName;
}
