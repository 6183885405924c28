#pragma once
// The text log of a weather-station run: tab-separated lines in code page 1251, each ended by
// CR LF. The header is written once when the run begins; every complete row is appended once
// and flushed, so the file holds all rows written so far even if the program stops. The first
// failure to write ends the log for the run and is kept for the window to report.
#include <QFile>
#include <QString>
#include <QStringList>

class WeatherLog
{
public:
    // Creates (replaces) the file and writes the header line. False on failure (see Error).
    bool Begin(const QString &fileName, const QString &header);
    // Appends lines. False when the log is not active or a write fails; a failure ends the log.
    bool Append(const QStringList &lines);
    void End();

    bool Active() const { return m_file.isOpen(); }
    int Rows() const { return m_rows; } // lines appended after the header in this run
    QString Error() const { return m_error; }

private:
    bool write(const QString &line);

    QFile m_file;
    int m_rows = 0;
    QString m_error;
};
