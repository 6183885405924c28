#pragma once
// A decimal-stream model window made from its row: one plot of the values of channel 0
// against time, block averaging, the status readout, the markers with their readout, the
// zoom history and the export. Model classes pass their row and add what is their own.
#include "measure/DatMeasureMDIFM.h"
#include "measure/MarkedPlot.h"
#include "sensors/common/BlockAverager.h"
#include "sensors/models/ModelWindowRow.h"

class LineMarker;
class QLabel;
class QPushButton;
class QToolButton;
class XYLine;
class XYPlot;

class TfmModelWindow : public TfmDatMeasureMDI
{
    Q_OBJECT
public:
    TfmModelWindow(const ModelWindowRow &row, QWidget *parent = nullptr);

    const ModelWindowRow &Row() const { return m_row; }

    XYPlot *Plot0 = nullptr;
    XYLine *Line0 = nullptr;
    LineMarker *LineMarker0 = nullptr;   // yellow; Tag = index of its point
    LineMarker *StaticMarker0 = nullptr; // lime reference
    LineMarker *hStaticMarker0 = nullptr;
    LineMarker *hLineMarker0 = nullptr;
    QLabel *lbData = nullptr;
    QToolButton *sbMarker = nullptr; // hidden
    QPushButton *bb0 = nullptr;      // point to the processing table; shown while idle
    tMarkedPlot *Marks = nullptr;    // readouts and placing of LineMarker0 and StaticMarker0

    void StartMeasure() override;
    void StopMeasure() override;
    void SyncStaticMarker(LineMarker *marker) override;
    void SyncLineMarker(LineMarker *marker) override;
    bool GetCurrentValue(int channel, double &value) override;
    // Channel 0 only: averaged points at the time of the middle of their block, or where
    // the main window's measurement mode puts them when the row follows the modes.
    void AddData(const std::vector<double> &values, quint8 channel) override;
    // Rows with the point button: the marked point to the processing table (with the
    // horizontal markers that are shown), then the notice that lets the other windows
    // store theirs.
    void bb0Click();
    // Rows that store on sync: the same transfer without the notice, while idle.
    void SendPointOnSync() override;
    void GetDataAsText(QStringList &lines) override;
    void OnGetMinValue(const QString &command, const QString &reply, bool &handled) override;
    void OnGetMaxValue(const QString &command, const QString &reply, bool &handled) override;

    // A click at plot pixel (x, y).
    virtual void Plot0MouseUp(Qt::MouseButton button, int x, int y);
    void Plot0DblClick() { Marks->PopAxisRanges(); }
    void Plot0AxisZoom(PlotAxis *axis) { PushAxisRange(axis); }
    // Copies the readout label as plain text.
    void lbDataDblClick() { Marks->CopyReadout(); }
    // Keeps bb0 at the top right corner of the plot.
    void FormResize() { Marks->PlaceButton(); }

protected:
    // Controls of the model that are locked while measuring.
    virtual void SetModelControlsEnabled(bool) {}
    // Adds one averaged point.
    void AddPoint(double mean);
    // Writes the status readout of a point; once per block, for its newest point, as the
    // readout shows only that one (formatting each point of a fast stream costs much).
    void ShowReading(double mean);
    // With automatic transfer on, hands the points added since the last call to the table.
    void TransferNewPoints();
    QString LeftCaption() const { return Marks->LeftCaption(); }
    QString BottomCaption() const { return Marks->BottomCaption(); }
    QString Formatted(const QString &pattern, double value) const;
    void ShowLineReadout(int index) { Marks->ShowLineReadout(index); }
    void LeftReadout(int index, bool broadcast);
    void RightReadout(int index, bool broadcast);
    void SetActionsEnabled(bool on);
    bool Measuring() const { return m_measuring; }

private:
    const ModelWindowRow &m_row;
    BlockAverager m_averager;
    bool m_measuring = false;
    int m_transferred = 0; // points already handed to the processing table
};
