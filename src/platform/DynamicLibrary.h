#pragma once
// Run-time binding of a shared library (dlopen/dlsym). Driver libraries are looked up in
// the program's own folder first and then by the system's rules for a bare name; never in
// the current working directory.
#include <QString>

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary &) = delete;
    DynamicLibrary &operator=(const DynamicLibrary &) = delete;

    // fileName: a bare name ("libftd2xx.so") or an absolute path. Returns false and keeps
    // the reason in errorString() when the library cannot be loaded.
    bool load(const QString &fileName);
    void unload();
    bool isLoaded() const { return m_handle != nullptr; }
    void *symbol(const char *name) const;   // nullptr when missing or not loaded
    QString errorString() const { return m_error; }
    QString loadedPath() const { return m_path; }

    // Folder searched before the system paths; defaults to the program's folder.
    // Tests point it at the folder of their stand-in libraries.
    static void setSearchFolder(const QString &folder);
    static QString searchFolder();

private:
    void *m_handle = nullptr;
    QString m_error;
    QString m_path;
};
