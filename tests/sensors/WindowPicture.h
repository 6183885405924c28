#pragma once
// Pictures of measurement windows for looking at: the window's frame in the main window's
// area at a given size, painted, then written to screenshots/<name>.png in the test build
// folder with its path printed.
#include "measure/MeasureMDIFM.h"
#include "shell/ShellFixture.h"

#include <QDir>
#include <QImage>
#include <cstdio>
#include <gtest/gtest.h>

// The window's frame (the window itself when it has none) resized and given time to paint.
inline QWidget *SizedFrame(TfmMeasureMDI *window, int width, int height)
{
    QWidget *frame = window->parentWidget() ? window->parentWidget() : window;
    frame->resize(width, height);
    WaitUntil([] { return false; }, 200);
    return frame;
}

inline void SavePicture(QWidget *widget, const char *name)
{
    const QString folder = QStringLiteral(VELTRIN_TEST_BIN_DIR "/screenshots");
    QDir().mkpath(folder);
    const QString file = folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png");
    ASSERT_TRUE(widget->grab().toImage().save(file)) << qPrintable(file);
    std::printf("screenshot: %s\n", qPrintable(file));
}
