#pragma once
// The program log: time-stamped lines in the file beside the program, written only when
// the program was started with the switch "LOG". Without it every line is dropped and no
// file is touched, so callers simply log.
// A line: local date (short format) and time (long format with ".zzz" milliseconds), a
// blank, the text, CR LF. Texts go to the file in code page 1251; raw bytes as they are.
#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <memory>

class MultiReadExclusiveWriteLock;

class tLogFile
{
public:
    // Opens (appending) or creates the file when the switch "LOG" is given; raises
    // Exception with the system's message when it cannot.
    explicit tLogFile(const QString &fileName);
    // The same with the decision made by the caller instead of the switch.
    tLogFile(const QString &fileName, bool writeFile);
    virtual ~tLogFile();
    tLogFile(const tLogFile &) = delete;
    tLogFile &operator=(const tLogFile &) = delete;

    void Log(const QString &text);
    void Log(const QByteArray &bytes); // binary dumps, written unchanged
    void Log(const char *text) { Log(QString::fromUtf8(text)); }
    bool IsWriting() const { return m_fd >= 0; }

    static QString TimeStamp(); // the stamp of the current time
    static QString TimeStamp(const QLocale &locale, const QDateTime &time);

protected:
    virtual void Close();
    virtual void Write(const QByteArray &bytes);

private:
    std::unique_ptr<MultiReadExclusiveWriteLock> m_lock;
    int m_fd = -1;
};

// The program's one log, made and freed by the start routine; null outside it.
extern tLogFile *ProgramLog;

// Logs to ProgramLog when it exists: for code that may run without the start routine
// (library helpers, tests).
inline void LogToProgramLog(const QString &text)
{
    if (ProgramLog)
        ProgramLog->Log(text);
}
inline void LogToProgramLog(const QByteArray &bytes)
{
    if (ProgramLog)
        ProgramLog->Log(bytes);
}
inline void LogToProgramLog(const char *text)
{
    LogToProgramLog(QString::fromUtf8(text));
}
