#pragma once
// The oscilloscope S961: the two-channel oscilloscope with an integration mode. With
// "Интегрирование" down the sensor sends one integrated level per period and channel, and
// the window plots both levels against seconds, block-averaged per channel.
#include "measure/PointPlacement.h"
#include "sensors/common/BlockAverager.h"
#include "sensors/scopes/S941FM.h"

#include <array>

class TfmS961 : public TfmS941
{
    Q_OBJECT
public:
    explicit TfmS961(QWidget *parent = nullptr);

    QToolButton *sbLevel = nullptr; // down: integration

    bool Integrating() const;
    void StartMeasure() override;
    void StopMeasure() override;
    // Integration: block means of each channel placed by the main window's measurement mode.
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void SetYRange(double min, double max) override;
    virtual void OnLevel(const QString &command, const QString &reply, bool &handled);
    void sbLevelClick();

private:
    // Each channel keeps its own averaging sum and countdown.
    std::array<BlockAverager, 2> m_averagers;
    SharedStoredPoint m_stored{2}; // a point the user stores reaches both lines
};
