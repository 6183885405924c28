/*
 * Frame arithmetic on scale/rate, time formatting and the information rows.
 */
#include "video/VideoFileInfo.h"

#include "core/Functions.h"
#include "platform/NumberFormat.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

int FramesPerSecond(const tVideoFileInfo &info)
{
    // Without a scale the rate counts as 1.
    if (info.dwScale == 0)
        return 1;
    // For example rate 30000 and scale 1001 give 29.97, which rounds to 30.
    return std::max(1, RoundInt(double(info.dwRate) / info.dwScale));
}

double FrameTime(const tVideoFileInfo &info, int frame)
{
    if (info.dwRate == 0)
        return 0;
    return double(frame) * info.dwScale / info.dwRate;
}

int FrameAtTime(const tVideoFileInfo &info, double seconds)
{
    // Either part being 0 puts every time at frame 0.
    if (info.dwScale == 0 || info.dwRate == 0)
        return 0;
    // A small allowance, so that the time of a frame computed in doubles gives that frame.
    return static_cast<int>(std::trunc(seconds * info.dwRate / info.dwScale + 1e-9));
}

int DefaultStep(const tVideoFileInfo &info)
{
    const int fps = FramesPerSecond(info);
    // For example 10 frames at 25 fps give a step of 1.
    return info.dwLength >= uint32_t(fps) ? fps : 1;
}

QString FormatVideoTime(double seconds)
{
    // Negative times count as 0; 75.5 s becomes 75500 ms and "01:15.500".
    const qint64 ms = std::llround(std::max(0.0, seconds) * 1000.0);
    const qint64 hours = ms / 3600000;
    const QString rest = QStringLiteral("%1:%2.%3")
                             .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
                             .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
                             .arg(ms % 1000, 3, 10, QLatin1Char('0'));
    return hours > 0 ? QString::number(hours) + QLatin1Char(':') + rest : rest;
}

QVector<QPair<QString, QString>> VideoFileInfoRows(const tVideoFileInfo &info, const QString &fileName)
{
    QVector<QPair<QString, QString>> rows;
    rows.append({QStringLiteral("Имя файла"), fileName});
    const QFileInfo file(fileName);
    // The size in kilobytes with one decimal, using the program's decimal separator.
    if (file.exists())
        rows.append({QStringLiteral("Размер файла"),
                     FormatFloat(QStringLiteral("0.0"), file.size() / 1024.0, DecimalSeparator()) +
                         QStringLiteral(" Кб")});
    rows.append({QStringLiteral("Разрешение"), QStringLiteral("%1x%2").arg(info.dwWidth).arg(info.dwHeight)});
    // The duration from the exact frame duration, not from the rounded rate.
    rows.append({QStringLiteral("Длительность, сек"), FormatVideoTime(FrameTime(info, int(info.dwLength)))});
    rows.append({QStringLiteral("Количество кадров"), QString::number(info.dwLength)});
    rows.append({QStringLiteral("Кадров в секунду"), QString::number(FramesPerSecond(info))});
    return rows;
}
