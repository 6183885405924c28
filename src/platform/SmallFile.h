#pragma once
// Text files that are small by nature (settings, catalogue, scenarios, language files,
// calibration tables, report templates) are refused whole beyond a sane size: read in one
// piece and split into lines, a file of hundreds of megabytes would hold the interface for
// minutes and take gigabytes.
#include <QByteArray>
#include <QString>

namespace SmallFileLimit
{
constexpr qint64 Text = 4 * 1024 * 1024;            // settings, ini, catalogue, language, calibration
constexpr qint64 ReportTemplate = 20 * 1024 * 1024; // rich text may carry pictures
} // namespace SmallFileLimit

// Reads the whole file when it holds at most `limit` bytes. False on failure with the
// user's message in `error`: the system's reason, or the size and the limit.
bool ReadSmallFile(const QString &fileName, qint64 limit, QByteArray &bytes, QString *error);
