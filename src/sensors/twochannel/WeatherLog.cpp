/*
 * Writes the log through one QFile. Begin closes any earlier file, resets the row count and the
 * error, then writes the header. Append writes each line through write, which closes the file on
 * its first failure, so Active turns false and later Appends return false.
 */
#include "sensors/twochannel/WeatherLog.h"

#include "platform/TextCodec.h"

bool WeatherLog::Begin(const QString &fileName, const QString &header)
{
    End();
    m_rows = 0;
    m_error.clear();
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = QStringLiteral("Не удалось создать файл %1: %2").arg(fileName, m_file.errorString());
        return false;
    }
    // The header goes through write but is not counted in m_rows.
    return write(header);
}

bool WeatherLog::Append(const QStringList &lines)
{
    if (!Active())
        return false;
    for (const QString &line : lines) {
        if (!write(line))
            return false;
        ++m_rows;
    }
    return true;
}

bool WeatherLog::write(const QString &line)
{
    const QByteArray bytes = ToCp1251(line) + "\r\n";
    // A short write and a failed flush both end the log.
    if (m_file.write(bytes) != bytes.size() || !m_file.flush()) {
        m_error =
            QStringLiteral("Не удалось записать в файл %1: %2").arg(m_file.fileName(), m_file.errorString());
        m_file.close();
        return false;
    }
    return true;
}

void WeatherLog::End()
{
    if (m_file.isOpen())
        m_file.close();
}
