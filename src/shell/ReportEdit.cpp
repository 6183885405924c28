/*
 * A rich-text editor that inserts clipboard images at the cursor and otherwise falls back to
 * QTextEdit's handling.
 */
#include "shell/ReportEdit.h"

#include <QImage>
#include <QMimeData>

bool TReportEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasImage() || QTextEdit::canInsertFromMimeData(source);
}

void TReportEdit::insertFromMimeData(const QMimeData *source)
{
    if (source->hasImage()) {
        const QImage picture = qvariant_cast<QImage>(source->imageData());
        // An image that decodes to null also falls back.
        if (!picture.isNull()) {
            textCursor().insertImage(picture);
            return;
        }
    }
    QTextEdit::insertFromMimeData(source);
}
