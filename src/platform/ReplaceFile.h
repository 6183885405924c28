#pragma once
// Writing a whole file so that it is either all there or not changed at all: the bytes go
// to a temporary file beside the target, which takes the target's place only after every
// byte was written and flushed to the disk. A failed write leaves the old file as it was
// and no temporary file behind.
#include <QByteArray>
#include <QString>

// False on failure, with the system's reason in `error`.
bool WriteFileReplacing(const QString &fileName, const QByteArray &bytes, QString *error);
