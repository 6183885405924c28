#pragma once
// The pictures of the waveform list: two periods of each waveform, drawn from the same
// function that makes the sound, 100 x 60 pixels each, in list order.
#include <QList>
#include <QPixmap>

constexpr int kWavePictureWidth = 100;
constexpr int kWavePictureHeight = 60;

QList<QPixmap> WaveformPictures();
