#pragma once
// The two-temperature presentation window of the heat-exchange work: both temperatures
// against time in one plot, a picked moment mirrored into the two sensor windows, the
// transfer of that moment of both sensors into the processing table, and the completion of
// the table (ordered temperatures, their difference, each one's change since the previous
// row). The calibrated-sensor windows of the two temperature sensors feed it.
#include "measure/PreProcessFM.h"
#include "measure/PresentationFeeds.h"
#include "processing/PresentationTable.h"

#include <QList>

class PresentationSource;
class QToolButton;
class TfmMeasureMDI;

class TfmTT : public TfmPreProcess, public tTwoTemperatureFeed, public TableCompleter
{
    Q_OBJECT
public:
    explicit TfmTT(QWidget *owner, PresentationHost *host = nullptr);

    XYLine *Line0 = nullptr; // t1: the sensor window with list index 0
    XYLine *Line1 = nullptr; // t2: any other sensor window
    QToolButton *bb0 = nullptr;

    void StartMeasure() override;
    void StopMeasure() override;
    void UpdateReadout();
    // Completes the processing table; nothing without one.
    void FillProcessTable(PresentationTable *process) override;
    void bb0Click();

    // The curve a temperature window feeds: 0 for the window with list index 0, 1 for any
    // other. The window copies its new points there and reports each one.
    XYLine *TemperatureLine(int which) override { return which == 0 ? Line0 : Line1; }
    // LineMarker0 goes to the new point and the read-out follows.
    void TemperaturePointAdded(XYLine *line) override;
    // The feeding sensor windows among the host's windows: calibrated-sensor windows whose
    // caption holds the temperature sensor's model code, in child order.
    QList<TfmMeasureMDI *> SensorWindows() const;

    QStringList ExportLines() const override;

protected:
    void MarkerPicked(Qt::MouseButton button) override;
    XYLine *PickLine() const override { return Line0; }
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeTransferButton();
};
