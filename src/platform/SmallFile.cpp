#include "platform/SmallFile.h"

#include <QFile>

bool ReadSmallFile(const QString &fileName, qint64 limit, QByteArray &bytes, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Не удалось открыть файл \"%1\": %2").arg(fileName, file.errorString());
        return false;
    }
    // The size of the open file, and no more than one byte past the limit read, so a file
    // that grows meanwhile (or reports no size) is caught as well.
    if (file.size() > limit) {
        *error = QStringLiteral("Файл \"%1\" слишком велик: %2 байт, допустимо не больше %3.")
                     .arg(fileName)
                     .arg(file.size())
                     .arg(limit);
        return false;
    }
    QByteArray read = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("Не удалось прочитать файл \"%1\": %2").arg(fileName, file.errorString());
        return false;
    }
    if (read.size() > limit) {
        *error = QStringLiteral("Файл \"%1\" слишком велик: больше %2 байт.").arg(fileName).arg(limit);
        return false;
    }
    bytes = read;
    return true;
}
