/*
 * Draws one picture per waveform by sampling WaveSample once per pixel column, on a black
 * background with a dim green centre line under a brighter antialiased curve. The noise generator
 * is seeded with a fixed value, so the white-noise picture comes out the same on every run.
 */
#include "generator/WavePictures.h"

#include "generator/WaveImage.h"
#include "generator/WaveSettings.h"

#include <QPainter>
#include <QPolygonF>

namespace
{

// One sample per pixel and two periods across the picture.
constexpr int kPictureFrequency = kSampleRate * 2 / kWavePictureWidth;

QPixmap picture(int waveform)
{
    QPixmap pixmap(kWavePictureWidth, kWavePictureHeight);
    pixmap.fill(Qt::black);
    QPainter painter(&pixmap);
    // For a height of 60, middle is 29.5 and scale is 24.5, so a peak of 1 lands at y = 5 and a
    // trough of -1 at y = 54, leaving 5 pixels of margin at the top and bottom.
    const double middle = (kWavePictureHeight - 1) / 2.0;
    const double scale = middle - 5;
    painter.setPen(QColor(0, 96, 0));
    painter.drawLine(QPointF(0, middle), QPointF(kWavePictureWidth, middle));
    std::mt19937 random(1); // the same noise on every start
    QPolygonF line;
    // kPictureFrequency is 44100 * 2 / 100 = 882 Hz, so one period is 44100 / 882 = 50 samples and
    // the 100 columns hold exactly two periods; the offset is 0, so the curve starts at the
    // cycle's start.
    for (int x = 0; x < kWavePictureWidth; ++x)
        line << QPointF(x, middle - scale * WaveSample(x, waveform, 0, kPictureFrequency, random));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 255, 0), 1.5));
    painter.drawPolyline(line);
    return pixmap;
}

} // namespace

QList<QPixmap> WaveformPictures()
{
    QList<QPixmap> pictures;
    for (int waveform = 0; waveform < kWaveformCount; ++waveform)
        pictures.append(picture(waveform));
    return pictures;
}
