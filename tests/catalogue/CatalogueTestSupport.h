#pragma once
// Small helpers of the catalogue tests: files written in code page 1251 with CR LF.
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// Writes the lines, each ended by CR LF, creating the file's folder when needed.
inline void WriteCp1251Lines(const QString &path, const QStringList &lines)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    for (const QString &line : lines)
        file.write(ToCp1251(line) + "\r\n");
}

// Failure messages show texts as text.
inline std::ostream &operator<<(std::ostream &out, const QString &text)
{
    return out << text.toStdString();
}

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
