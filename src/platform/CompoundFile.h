#pragma once
// A compound document file (version 3, 512-byte sectors) holding one stream in its root
// storage: the container that spreadsheet workbooks of the BIFF8 form live in. Streams
// shorter than 4096 bytes are padded to that size so that the small-stream tables are
// never needed.
#include <QByteArray>
#include <QString>

QByteArray CompoundFileWithStream(const QString &streamName, const QByteArray &stream);
