/*
 * Converts between QColor and the stored 0x00BBGGRR int, red in the low byte.
 */
#include "platform/plot/PlotColor.h"

QColor ToQColor(PlotColor color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

PlotColor FromQColor(const QColor &color)
{
    const QRgb rgb = color.rgb();
    return PlotColor(qRed(rgb)) | PlotColor(qGreen(rgb)) << 8 | PlotColor(qBlue(rgb)) << 16;
}
