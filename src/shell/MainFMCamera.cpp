// The main window's camera action and the camera window's link to the processing window.
#include "shell/MainFM.h"

#include "processing/ProcessFM.h"
#include "video/CameraFM.h"
#include "video/ProcessCameraTarget.h"
#include "video/VideoProcessLink.h"

#include <QMdiArea>
#include <QMdiSubWindow>

void TfmMain::installCameraSide()
{
    // The processing window reaches the camera windows and the still-picture window through
    // this; one for the program.
    static tVideoProcessLink link;
    tProcessCameraSide::Install(&link);
}

TfmCamera *TfmMain::CameraWindow() const
{
    if (!m_mdi)
        return nullptr;
    for (QMdiSubWindow *frame : m_mdi->subWindowList())
        if (auto *camera = qobject_cast<TfmCamera *>(frame->widget()); camera && camera->Tag == -1)
            return camera;
    return nullptr;
}

bool TfmMain::acMeasureCameraUpdate() const
{
    return CameraWindow() == nullptr;
}

void TfmMain::acMeasureCameraExecute()
{
    if (TfmCamera *camera = CameraWindow()) {
        auto *frame = qobject_cast<QMdiSubWindow *>(camera->parentWidget());
        if (frame) {
            frame->showNormal();
            m_mdi->setActiveSubWindow(frame);
        }
        camera->show();
        camera->raise();
        return;
    }
    auto *camera = new TfmCamera();
    camera->Tag = -1;
    camera->ShowProcessing = [this]() -> tCameraProcessTarget * {
        ExecuteProcessAction();
        TfmProcess *window = ProcessWindow();
        if (!window || window->GetVisiblePageCount() == 0)
            return nullptr;
        if (!m_cameraTarget)
            m_cameraTarget = std::make_unique<tProcessCameraTarget>();
        m_cameraTarget->SetWindow(window);
        return m_cameraTarget.get();
    };
    QMdiSubWindow *frame = m_mdi->addSubWindow(camera);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
    m_mdi->setActiveSubWindow(frame);
    // A work of the camera feeds the processing window's photo from now on.
    if (TfmProcess *process = ProcessWindow())
        for (const tMySensor &sensor : process->Work().Sensors)
            if (sensor.Name == QLatin1String("CAMERA")) {
                camera->StartImageFeed(process->imPhoto);
                break;
            }
    UpdateActions();
}
