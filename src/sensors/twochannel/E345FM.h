#pragma once
// The sixteen-channel force window (E345): every channel of the decimal stream is a line of
// its own on one force plot, each averaged over blocks of the averaging count; a click reads
// out the clicked plot position itself.
#include "measure/DatCMeasureMDIFM.h"

#include <array>

class LineMarker;
class PlotAxis;
class QLabel;
class XYLine;
class XYPlot;

class TfmE345 : public TfmDatCMeasureMDI
{
    Q_OBJECT
public:
    static constexpr int ChannelCount = 16;

    explicit TfmE345(QWidget *parent = nullptr);

    // Running sum of each channel's current averaging block. The Tag of each line counts the
    // samples still missing from that block.
    std::array<double, ChannelCount> ChannelSum{};
    XYPlot *Plot0 = nullptr;
    std::array<XYLine *, ChannelCount> Lines{}; // Line0 .. Line15
    LineMarker *pV = nullptr;
    LineMarker *pH = nullptr;
    QLabel *lbData = nullptr;

    void StartMeasure() override;
    void StopMeasure() override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void GetDataAsText(QStringList &lines) override;
    void SetXRange(double min, double max) override;
    void SetYRange(double min, double max) override;

    void Plot0MouseUp(Qt::MouseButton button, int x, int y);
    void Plot0DblClick();
    void Plot0AxisZoom(PlotAxis *axis);

private:
    int m_count = 1; // averaging count of the running measurement
};
