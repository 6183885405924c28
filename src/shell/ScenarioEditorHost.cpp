#include "shell/ScenarioEditorHost.h"

#include "measure/MDIFM.h"
#include "processing/ProcessSetupFM.h"

#include <QMdiArea>
#include <QMdiSubWindow>

std::vector<tScenarioChildWindow> tMainScenarioEditorHost::ChildWindows()
{
    std::vector<tScenarioChildWindow> children;
    if (!m_area)
        return children;
    for (QMdiSubWindow *frame : m_area->subWindowList(QMdiArea::CreationOrder)) {
        auto *window = qobject_cast<TfmMDI *>(frame->widget());
        // A window that is closing (Tag -3) takes no part any more.
        if (!window || window->Tag == -3)
            continue;
        children.push_back({window->Tag, dynamic_cast<tExperimentSensorWindow *>(window),
                            dynamic_cast<tExperimentCameraWindow *>(window)});
    }
    return children;
}

std::unique_ptr<tExperimentProcessSetup> tMainScenarioEditorHost::CreateProcessSetup(QWidget *owner)
{
    auto setup = std::make_unique<TfmProcessSetup>(owner);
    // The sensor columns offered are those of the windows open now, in window order.
    for (const tScenarioChildWindow &child : ChildWindows()) {
        if (child.Sensor)
            setup->SensorEntries << child.Sensor->GetModelCode();
        else if (child.Camera)
            setup->SensorEntries << QStringLiteral("Camera");
    }
    return setup;
}
