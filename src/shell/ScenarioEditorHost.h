#pragma once
// The main window's side of the chooser's scenario editor: its measurement and camera
// windows, and the processing set-up dialog with the sensors those windows offer.
#include "catalogue/ExperimentWindows.h"

class QMdiArea;

class tMainScenarioEditorHost : public tScenarioEditorHost
{
public:
    explicit tMainScenarioEditorHost(QMdiArea *area) : m_area(area) {}

    // Measurement windows (Tag 0 or more) and the camera window (Tag -1), in the order the
    // windows were opened; other windows with a Tag come with neither interface.
    std::vector<tScenarioChildWindow> ChildWindows() override;
    std::unique_ptr<tExperimentProcessSetup> CreateProcessSetup(QWidget *owner) override;

private:
    QMdiArea *m_area;
};
