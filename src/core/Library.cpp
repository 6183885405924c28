/*
 * Wraps a DynamicLibrary that must load at construction, and throws with the file name and the
 * loader's reason otherwise. GetProc resolves symbols and throws instead of returning null. The
 * conversion to void * yields the wrapper's own address while the library is loaded.
 */
#include "core/Library.h"

#include "core/Exceptions.h"

tLibrary::tLibrary(const QString &fileName) : m_fileName(fileName)
{
    if (!m_module.load(fileName))
        throw Exception(
            QStringLiteral("Системная ошибка : Невозможно загрузить библиотеку %1.\r\nПричина: %2")
                .arg(fileName, m_module.errorString()));
}

tLibrary::~tLibrary() = default;

void *tLibrary::GetProc(const char *name) const
{
    void *address = m_module.symbol(name);
    if (!address) {
        // A null name shows as empty in the message.
        const QString functionName = QString::fromLatin1(name ? name : "");
        const QString reason =
            m_module.isLoaded()
                ? QStringLiteral("%1: undefined symbol: %2").arg(m_module.loadedPath(), functionName)
                : QStringLiteral("the library is not loaded");
        throw Exception(
            QStringLiteral(
                "Системная ошибка : Невозможно получить адрес процедуры %1 из библиотеки %2.\r\nПричина: %3")
                .arg(functionName, m_fileName, reason));
    }
    return address;
}

tLibrary::operator void *() const
{
    // The loader's handle is private to DynamicLibrary; the object stands for it.
    return m_module.isLoaded() ? const_cast<DynamicLibrary *>(&m_module) : nullptr;
}
