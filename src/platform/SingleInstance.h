#pragma once
// One running copy of the program per user. The first copy holds a lock file and listens
// on a local socket; a second copy finds the lock taken, sends "activate" to the first and
// ends. The first copy accepts nothing but that one word and then brings its window up.
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // `key` names the lock file and the socket, in the system's temporary folder; the
    // user's id is added so that users of one computer do not exclude each other.
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this copy is the first one (the lock is held from now on, also when a
    // copy that crashed left its lock behind). False: another copy runs, or, with `error`
    // set to the system's message, the lock file cannot be made.
    bool TryAcquire(QString *error = nullptr);
    // Second copy: asks the first one to come to the front. True when it was told.
    bool ActivateFirstCopy(int timeoutMs = 2000);
    // Frees the lock and closes the socket.
    void Release();

    QString LockFileName() const;
    QString ServerName() const;

Q_SIGNALS:
    // The first copy was asked to come to the front.
    void ActivationRequested();

private:
    void acceptConnection();

    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
