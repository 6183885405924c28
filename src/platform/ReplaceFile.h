#pragma once
// Writing a whole file so that it is either all there or not changed at all: the bytes go
// to a temporary file beside the target, which takes the target's place only after every
// byte was written and flushed to the disk. A failed write leaves the old file as it was
// and no temporary file behind.
#include <QByteArray>
#include <QString>

#include <functional>
#include <sys/types.h>

// False on failure, with the system's reason in `error`.
bool WriteFileReplacing(const QString &fileName, const QByteArray &bytes, QString *error);

// The same for a file made piece by piece, so that a large file never sits in memory whole:
// `nextPiece` is called until it returns an empty piece.
bool WriteFileReplacing(const QString &fileName, const std::function<QByteArray()> &nextPiece,
                        QString *error);

// The process's file-creation mask, read without changing it (changing it even for a moment
// would let another thread's file be created with the wrong permissions).
mode_t ProcessUmask();
