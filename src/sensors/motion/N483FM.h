#pragma once
// The motion sensor N483: the six-axis scheme set up for angular velocities (the only
// lines shown and chosen) with a time offset that shifts every new point.
#include "sensors/motion/SixAxisWindow.h"

#include <functional>

class TfmN483 : public TfmSixAxisWindow
{
    Q_OBJECT
public:
    explicit TfmN483(QWidget *parent = nullptr);

    QToolButton *sbOffset = nullptr;
    double TimeOffset = 0; // milliseconds

    void StartMeasure() override;
    void StopMeasure() override;
    void InitExperiment(const tMySensor &sensor) override;
    void sbOffsetClick();

    // The input box of the offset (false: cancelled); tests answer it.
    using OffsetPrompt = std::function<bool(const QString &caption, const QString &prompt, QString &text)>;
    static void SetOffsetPrompt(OffsetPrompt prompt);

protected:
    double PointTime(int n) const override;
    std::vector<int> ChoosableLines() const override;
};
