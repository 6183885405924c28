/*
 * Writes text lines and images to files through WriteFileReplacing. Any failure, in encoding or in
 * writing, becomes an EFCreateError that carries the file name with native separators and the
 * reason given.
 */
#include "processing/DataExport.h"

#include "core/Exceptions.h"
#include "platform/ReplaceFile.h"
#include "platform/TextCodec.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QWidget>

namespace
{

[[noreturn]] void fail(const QString &fileName, const QString &reason)
{
    throw EFCreateError(QStringLiteral("Невозможно сохранить файл '%1'.\r\nСистема сообщает: %2")
                            .arg(QDir::toNativeSeparators(fileName), reason));
}

void save(const QString &fileName, const QByteArray &bytes)
{
    QString error;
    if (!WriteFileReplacing(fileName, bytes, &error))
        fail(fileName, error);
}

} // namespace

void SaveLinesToFile(const QStringList &lines, const QString &fileName)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += ToCp1251(line) + "\r\n";
    save(fileName, bytes);
}

void SaveImageToBmp(const QImage &image, const QString &fileName)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    // The image is converted to RGB888 first, so the BMP has 24 bits per pixel whatever the source
    // format. Encoding is done in memory, so a failed encode throws before the file is touched.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888)))
        fail(fileName, writer.errorString());
    save(fileName, bytes);
}

void SaveWidgetPicture(QWidget *widget, const QString &fileName)
{
    SaveImageToBmp(widget->grab().toImage(), fileName);
}
