#pragma once
// The video side of the processing window: the camera windows' frame feed into its photo
// picture and the still-picture window for its picture cells. Installed once at start-up.
#include "processing/ProcessCamera.h"

class TfmCamera;

class tVideoProcessLink : public tProcessCameraSide
{
public:
    // The first camera window among the program's windows; null when none.
    static TfmCamera *FirstCamera();

    void StartImageFeed(QLabel *photo) override;
    void StopImageFeeds() override;
    bool MeasurePicture(QWidget *owner, const QImage &picture, QVector<tCameraMarkList> &lists) override;
};
