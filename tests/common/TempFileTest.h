#pragma once
// Fixture of tests on files: a temporary folder removed after the test, and whole-file writes
// and reads in it that fail the test when the file cannot be opened.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class TempFileTest : public ::testing::Test
{
protected:
    // Writes bytes to the file called name in the folder; returns its path.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QByteArray read(const QString &path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    QTemporaryDir m_dir;
};
