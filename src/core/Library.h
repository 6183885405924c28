#pragma once
// One driver library bound at run time: loaded by file name (from the program's folder,
// then the system's library paths), its functions looked up by name, freed with the
// object. Every failure raises Exception with a message that names the library or the
// function and gives the system's reason.
#include "platform/DynamicLibrary.h"

#include <QString>

class tLibrary
{
public:
    explicit tLibrary(const QString &fileName);
    virtual ~tLibrary();
    tLibrary(const tLibrary &) = delete;
    tLibrary &operator=(const tLibrary &) = delete;

    // Never null: a missing function raises.
    void *GetProc(const char *name) const;
    explicit operator void *() const; // the module handle: non-null while loaded
    QString GetFileName() const { return m_fileName; }

    // Binds a function into a typed pointer.
    template <typename Function> void Bind(Function &pointer, const char *name) const
    {
        pointer = reinterpret_cast<Function>(GetProc(name));
    }

private:
    QString m_fileName;
    DynamicLibrary m_module;
};
