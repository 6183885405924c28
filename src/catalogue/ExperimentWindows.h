#pragma once
// What the catalogue needs of the windows of higher layers. The measurement, camera and
// processing windows implement these; the catalogue and the scenario editor use them
// without knowing the window classes.
#include "catalogue/MyExperiment.h"

#include <QString>
#include <memory>
#include <vector>

class QWidget;

class IniFile;

// A measurement window that a work's sensor entry can be bound to.
class tExperimentSensorWindow
{
public:
    virtual ~tExperimentSensorWindow() = default;
    // The model code of the window's sensor.
    virtual QString GetModelCode() const = 0;
    // True when the entry's Name, or an alternative's, is the window's model code.
    virtual bool AcceptsSensor(const tMySensor &sensor) const { return sensor.AcceptsModel(GetModelCode()); }
    // The entry the window takes: the matching one of the entry and its alternatives.
    virtual tMySensor BindSensor(const tMySensor &sensor) const { return sensor.BindTo(GetModelCode()); }
    // Applies the bound entry: ranges, sampling period, number formats, parameters.
    virtual void InitExperiment(const tMySensor &sensor) = 0;
    // Writes the window's sensor section (ID, Name, Freq, FormatX, MinX, MaxX and what
    // the window adds) into an open scenario file. Throws IniFileError on a failed write.
    virtual void SaveExperiment(IniFile &ini, const QString &section) = 0;
};

// The camera window's part in a scenario: its sensor section (ID 7, Name "CAMERA",
// Freq 20000).
class tExperimentCameraWindow
{
public:
    virtual ~tExperimentCameraWindow() = default;
    virtual void SaveExperiment(IniFile &ini, const QString &section) = 0;
};

// The processing window, built from the chosen work's processing template.
class tExperimentProcessWindow
{
public:
    virtual ~tExperimentProcessWindow() = default;
    virtual void Setup(const tMyExperiment &work) = 0;
};

// The processing set-up dialog of the scenario editor.
class tExperimentProcessSetup
{
public:
    virtual ~tExperimentProcessSetup() = default;
    // The "synchronise the sensors' markers" box, set before the dialog is shown.
    virtual void SetSynchronize(bool enabled, bool checked) = 0;
    virtual void LoadFromExperiment(const tMyExperiment &work) = 0;
    // Shows the dialog modally; true when the user confirmed it.
    virtual bool Execute() = 0;
    // Writes Process, SourceData, TempData, Table and Statistic into the scenario file.
    virtual void SaveToFile(const QString &path) = 0;
};

// A child window of the main window as the scenario editor sees it: its Tag (a sensor
// index, 0 or more, or -1 for the camera window) and what it can write into a scenario.
struct tScenarioChildWindow {
    int Tag = 0;
    tExperimentSensorWindow *Sensor = nullptr; // a measurement window
    tExperimentCameraWindow *Camera = nullptr; // the camera window
};

// What the scenario editor of the experiment chooser needs of the main window.
class tScenarioEditorHost
{
public:
    virtual ~tScenarioEditorHost() = default;
    // The main window's child windows by ascending child index.
    virtual std::vector<tScenarioChildWindow> ChildWindows() = 0;
    // A new processing set-up dialog owned by the chooser.
    virtual std::unique_ptr<tExperimentProcessSetup> CreateProcessSetup(QWidget *owner) = 0;
};
