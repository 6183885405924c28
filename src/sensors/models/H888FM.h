#pragma once
// The air-quality sensor H888: three mass concentrations of particles (PM 1, PM 2.5 and
// PM 10 on channels 0, 1 and 2) as three series on one plot with a legend box, every value
// plotted as it comes (no averaging), and a readout of all three values. The series may
// differ in length: a series without a point at an index shows an empty cell there and
// sends no point to the processing table.
#include "sensors/models/ModelWindow.h"

class TfmH888 : public TfmModelWindow
{
    Q_OBJECT
public:
    explicit TfmH888(QWidget *parent = nullptr);

    XYLine *Line1 = nullptr; // PM 2.5
    XYLine *Line2 = nullptr; // PM 10
    double AdcRef = 3.3;
    double AdcDrop = 4096;

    void Init() override;
    void StartMeasure() override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void GetDataAsText(QStringList &lines) override;
    void Plot0MouseUp(Qt::MouseButton button, int x, int y) override;
    virtual void OnGetAdcRef(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetAdcDrop(const QString &command, const QString &reply, bool &handled);
    void bb0Click();

    // The value labels of the readout at index k, one line per series with a point there.
    QString PmReadout(int k) const;

private:
    XYLine *Series(int channel) const;
};
