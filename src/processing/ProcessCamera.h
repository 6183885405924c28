#pragma once
// What the processing window needs of the video windows, which sit above it: the camera's
// frame feed into the window's photo picture, and the still-picture window that measures a
// picture cell of the table. The video side installs its implementation at start-up;
// without one the window has no camera and opens no picture.
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

class QLabel;
class QWidget;

// One row of a result list: its caption and sub-items, and whether it is selected or the
// focused row.
struct tCameraRow {
    QStringList Cells;
    bool Selected = false;
    bool Focused = false;
};

// A result list with the field prefix and column names its values are stored under.
struct tCameraMarkList {
    QString Prefix;
    QStringList Columns;
    QVector<tCameraRow> Rows;
};

class tProcessCameraSide
{
public:
    virtual ~tProcessCameraSide() = default;
    // Starts the first camera window's frame feed into `photo`; nothing without one.
    virtual void StartImageFeed(QLabel *photo) = 0;
    // Stops the frame feed of every camera window.
    virtual void StopImageFeeds() = 0;
    // Shows `picture` in the still-picture window, modal over `owner`. True when the user
    // ended it with OK; `lists` then holds its result lists (points, lines, angles, circles).
    virtual bool MeasurePicture(QWidget *owner, const QImage &picture, QVector<tCameraMarkList> &lists) = 0;

    // The installed camera side; null when none.
    static tProcessCameraSide *Current();
    // Not owned; null removes it.
    static void Install(tProcessCameraSide *side);
};
