/*
 * Holds one dlopen handle with its path and the last error, and unloads it on destruction. load
 * always unloads first. A name with a slash must be absolute and is opened as given. A bare name
 * is tried in the search folder and then by the system's rules, and the errors of both tries are
 * joined. The search folder is shared by every instance under a mutex.
 */
#include "platform/DynamicLibrary.h"

#include "platform/ProgramPath.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <mutex>

namespace
{
std::mutex g_folderMutex;
QString g_searchFolder; // empty: the program's folder

QString dlErrorText()
{
    const char *error = dlerror();
    return error ? QString::fromLocal8Bit(error) : QStringLiteral("unknown error");
}
} // namespace

DynamicLibrary::~DynamicLibrary()
{
    unload();
}

void DynamicLibrary::setSearchFolder(const QString &folder)
{
    std::lock_guard<std::mutex> lock(g_folderMutex);
    g_searchFolder = folder;
}

QString DynamicLibrary::searchFolder()
{
    {
        std::lock_guard<std::mutex> lock(g_folderMutex);
        if (!g_searchFolder.isEmpty())
            return g_searchFolder;
    }
    return ProgramFolder();
}

bool DynamicLibrary::load(const QString &fileName)
{
    unload();
    m_error.clear();
    if (fileName.isEmpty()) {
        m_error = QStringLiteral("No library name given");
        return false;
    }
    // RTLD_NOW resolves every symbol during loading, so an unresolved one makes load fail rather
    // than a later call. RTLD_LOCAL keeps the library's symbols out of libraries loaded later.
    const int flags = RTLD_NOW | RTLD_LOCAL;
    if (fileName.contains(u'/')) {
        // Only absolute paths: a relative one would be taken from the working directory.
        if (!QFileInfo(fileName).isAbsolute()) {
            m_error = QStringLiteral("%1: not an absolute path").arg(fileName);
            return false;
        }
        m_handle = dlopen(QFile::encodeName(fileName).constData(), flags);
        if (!m_handle) {
            m_error = dlErrorText();
            return false;
        }
        m_path = fileName;
        return true;
    }
    const QString besideProgram = searchFolder() + u'/' + fileName;
    if (QFileInfo::exists(besideProgram)) {
        m_handle = dlopen(QFile::encodeName(besideProgram).constData(), flags);
        if (m_handle) {
            m_path = besideProgram;
            return true;
        }
        m_error = dlErrorText();
    }
    // A bare name (no slash) makes the loader search only the system's library paths.
    m_handle = dlopen(QFile::encodeName(fileName).constData(), flags);
    if (!m_handle) {
        const QString systemError = dlErrorText();
        // Both failures are kept, as "<folder error>; <system error>".
        m_error = m_error.isEmpty() ? systemError : m_error + QStringLiteral("; ") + systemError;
        return false;
    }
    // A success through the system paths drops the error from the folder attempt.
    m_error.clear();
    m_path = fileName;
    return true;
}

void DynamicLibrary::unload()
{
    if (m_handle) {
        dlclose(m_handle);
        m_handle = nullptr;
    }
    // The last error stays after unloading.
    m_path.clear();
}

void *DynamicLibrary::symbol(const char *name) const
{
    if (!m_handle || !name)
        return nullptr;
    return dlsym(m_handle, name);
}
