#pragma once
// The program log of a test, written to a temporary file and read back as text.
#include "core/LogFile.h"
#include "platform/TextCodec.h"
#include <QFile>
#include <QTemporaryDir>
#include <memory>

class TestLog {
public:
    TestLog()
    {
        m_log = std::make_unique<tLogFile>(m_dir.filePath("test.log"), true);
        m_previous = ProgramLog;
        ProgramLog = m_log.get();
    }
    ~TestLog() { ProgramLog = m_previous; }
    QString Text() const
    {
        QFile f(m_dir.filePath("test.log"));
        f.open(QIODevice::ReadOnly);
        return FromCp1251(f.readAll());
    }
    bool Contains(const QString &line) const { return Text().contains(line); }
    int Count(const QString &line) const { return Text().count(line); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<tLogFile> m_log;
    tLogFile *m_previous = nullptr;
};
