#pragma once
// One running copy of a program per user. The first copy holds a lock file and listens
// on a local socket; a second copy finds the lock taken, sends "activate" to the first and
// ends. The first copy accepts nothing but that one word and then brings its window up.
//
// The lock is the kernel's lock on the open file (flock), not the file's existence or its
// contents: it belongs to a process while that process runs and goes with it however it
// ends, so a copy that crashed or was killed leaves nothing that blocks the next start, and
// whatever text a lock file holds (none, garbage, another computer's) does not matter.
#include <QObject>
#include <QString>

class QLocalServer;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // `key` names the lock file and the socket, in LockFolder(); the user's id is added so
    // that users of one computer do not exclude each other.
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this copy is the first one (the lock is held from now on). False: another
    // copy runs, or, with `error` set to the system's message and the lock's path, the lock
    // cannot be taken (a folder with files in it at the lock's path, no right to the file,
    // a folder that cannot be written).
    bool TryAcquire(QString *error = nullptr);
    // Second copy: asks the first one to come to the front. True when it was told.
    bool ActivateFirstCopy(int timeoutMs = 2000);
    // Frees the lock and closes the socket.
    void Release();

    QString LockFileName() const;
    QString ServerName() const;

    // The folder of the lock and the socket: the user's runtime folder (XDG_RUNTIME_DIR)
    // when it exists, else the folder "veltrin-<uid>" in the temporary folder (TMPDIR when
    // it exists, else "/tmp"), so that a variable naming a missing folder cannot split the
    // copies of one user. TryAcquire makes that folder with mode 0700 and refuses one that
    // is not a folder, belongs to another user or has other permissions.
    static QString LockFolder();

Q_SIGNALS:
    // The first copy was asked to come to the front.
    void ActivationRequested();

private:
    // One attempt at the lock: 1 taken, 0 held by a running process, -1 failed (`error` set).
    int lockOnce(QString *error);
    // Makes or checks the per-user folder; true at once for the runtime folder.
    bool preparePrivateFolder(QString *error) const;
    void acceptConnection();

    QString m_key;
    QString m_folder;
    int m_lockFd = -1;
    QLocalServer *m_server = nullptr;
};
