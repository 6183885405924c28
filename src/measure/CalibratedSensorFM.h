#pragma once
// The window of an analog sensor that sends one calibrated value, and the base of the
// calibrated model windows: one line of channel 0 against time (block means of edAVG
// values), against the abscissa of the main window's point-entry modes, or, with the
// program converting raw ADC samples through the sensor's table, in jump-adaptive blocks.
// After a run, clicks place the line and reference markers and read the points out; the
// table button sends the marked point to the processing table.
#include "measure/DatCMeasureMDIFM.h"
#include "measure/MarkedPlot.h"
#include "measure/PresentationHost.h"

class QLabel;
class QPushButton;
class QToolButton;
class XYLine;
class XYPlot;

class TfmCalibratedSensor : public TfmDatCMeasureMDI, public PresentationSource
{
    Q_OBJECT
public:
    explicit TfmCalibratedSensor(QWidget *parent = nullptr);

    XYPlot *Plot0 = nullptr;
    XYLine *Line0 = nullptr;
    LineMarker *LineMarker0 = nullptr;    // yellow; Tag = index of its point
    LineMarker *StaticMarker0 = nullptr;  // lime reference
    LineMarker *hLineMarker0 = nullptr;   // fuchsia
    LineMarker *hStaticMarker0 = nullptr; // blue
    QLabel *lbData = nullptr;             // the marker readout
    QToolButton *sbMarker = nullptr;      // horizontal markers while down; hidden
    QToolButton *sbAutoMinMax = nullptr;
    QPushButton *bb0 = nullptr;   // point to the processing table; shown while idle
    tMarkedPlot *Marks = nullptr; // readouts and placing of LineMarker0 and StaticMarker0

    // The program-side averaging (mode "АЦП (с калибровкой)").
    tAdaptiveBlocks Blocks;

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    void SyncStaticMarker(LineMarker *marker) override;
    void SyncLineMarker(LineMarker *marker) override;
    void SendPointOnSync() override;
    bool GetCurrentValue(int channel, double &value) override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void GetDataAsText(QStringList &lines) override;

    // The curve and markers the presentation windows read and mirror.
    XYLine *SourceLine() override { return Line0; }
    LineMarker *SourceLineMarker() override { return LineMarker0; }
    LineMarker *SourceStaticMarker() override { return StaticMarker0; }

    // A raw ADC value through CalibrationTable, clamped to TableMin..TableMax; the raw
    // value itself while the table cannot convert (fewer than two points).
    double Interpolate(double v) const;

    // A click at plot pixel (x, y).
    virtual void Plot0MouseUp(Qt::MouseButton button, int x, int y);
    void Plot0DblClick() { Marks->PopAxisRanges(); }
    void Plot0AxisZoom(PlotAxis *axis) { PushAxisRange(axis); }
    void lbDataDblClick() { Marks->CopyReadout(); }
    // The table button: the marked point into the processing table, then the other windows
    // store theirs.
    virtual void bb0Click();
    void FormResize() { Marks->PlaceButton(); }
    void sbAutoMinMaxClick();

protected:
    // Raw ADC samples through the table in jump-adaptive blocks (mode "АЦП (с калибровкой)").
    void AddConverted(const std::vector<double> &values);
    // One raw sample as AddConverted plots it; windows that shift their values do it here.
    virtual double ConvertSample(double raw) const { return Interpolate(raw); }

private:
    void AddMeans(const std::vector<double> &values);
    void AfterPoints(int before);
    void FeedTwoTemperature();
    void SetActionsEnabled(bool on);
    bool TwoTemperatureShown() const;
};
