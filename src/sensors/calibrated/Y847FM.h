#pragma once
// The blood-pressure sensor Y847: sampled every millisecond, the block means of the raw
// counts converted through the program-side table, the pressure plotted relative to the
// run's first value, and after 10 s the pulsation (the deviation from the mean of the last
// 50 points, ten times magnified) on the second line.
#include "sensors/calibrated/Y547FM.h"

class TfmY847 : public TfmY547
{
    Q_OBJECT
public:
    explicit TfmY847(QWidget *parent = nullptr);

    double StartValue = 0; // first plotted value of the run, subtracted from every value

    void Init() override;
    void StopMeasure() override;
    void OnGetMinValue(const QString &command, const QString &reply, bool &handled) override;
    void OnGetMaxValue(const QString &command, const QString &reply, bool &handled) override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void GetDataAsText(QStringList &lines) override;
    void Plot0MouseUp(Qt::MouseButton button, int x, int y) override;

private:
    void HideUnusedTools();
    QString Fy(double value) const { return Marks->Fy(value); }
};
