#pragma once
// Installs a program log that keeps its lines (without their time stamps) in memory, so
// tests can check what the device code logged, in order.
#include "core/LogFile.h"
#include "platform/TextCodec.h"

#include <QByteArrayList>
#include <QStringList>
#include <mutex>

class CapturedLog : public tLogFile
{
public:
    CapturedLog() : tLogFile(QString(), false)
    {
        m_previous = ProgramLog;
        ProgramLog = this;
    }
    ~CapturedLog() override { ProgramLog = m_previous; }

    // Each logged text as bytes, in order.
    QByteArrayList Lines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (const QByteArray &line : Lines())
            texts.append(FromCp1251(line));
        return texts;
    }
    bool Contains(const QString &text) const { return Texts().contains(text); }
    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_lines.clear();
    }

protected:
    void Write(const QByteArray &bytes) override
    {
        // A line is the stamp, a blank, the text and CR LF.
        const int stampLength = int(ToCp1251(TimeStamp()).size());
        std::lock_guard lock(m_mutex);
        m_lines.append(bytes.mid(stampLength + 1).chopped(2));
    }

private:
    mutable std::mutex m_mutex;
    QByteArrayList m_lines;
    tLogFile *m_previous = nullptr;
};
