#pragma once
// Saving a window's data and picture. Both write a temporary file beside the target and
// put it in the target's place only when it is complete, so a failed save leaves the old
// file as it was; a failure throws EFCreateError with the user's message.
#include <QStringList>

class QImage;
class QWidget;

// The lines as text in code page 1251, every line ended by CR LF.
void SaveLinesToFile(const QStringList &lines, const QString &fileName);
// A picture as a BMP file of 24 bits per pixel.
void SaveImageToBmp(const QImage &image, const QString &fileName);
// What the widget shows (its client area, painted afresh) as a 24-bit BMP file.
void SaveWidgetPicture(QWidget *widget, const QString &fileName);
