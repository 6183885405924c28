#pragma once
// The window of the single-value sensors behind the "V-Trelinka" hub (HubChannelModels):
// in the sensor's linear mode each block mean is converted with the model's function and
// the value axis spans the model's range; in its ADC mode the mean is plotted as it is and
// the axis follows the sensor's limits. The volume models take a correction in millilitres.
#include "sensors/common/BlockAverager.h"
#include "sensors/models/HubChannelModels.h"
#include "sensors/models/ModelWindow.h"

class QComboBox;

class TfmDatAMeasureMDI : public TfmModelWindow
{
    Q_OBJECT
public:
    explicit TfmDatAMeasureMDI(QWidget *parent = nullptr);

    QComboBox *cbInterpol = nullptr; // "Линейная" (mode L), "АЦП" (mode A)
    QToolButton *sbCorr = nullptr;
    QAction *acCalibrateCorrection = nullptr;
    const HubChannelModel *Model = nullptr;
    double AdcRef = 3.3;
    double AdcDrop = 4096;
    double Correction = 0; // millilitres

    // The model first, so that the framework's limit queries already see it.
    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    // Block means by the main window's measurement mode: time in mode 0, the entry modes
    // as the other model windows, no point in modes 4 and 5; the status readout in each.
    void AddData(const std::vector<double> &values, quint8 channel) override;
    // A range whose minimum is not below its maximum is not applied.
    void SetYRange(double min, double max) override;
    void OnGetMinValue(const QString &command, const QString &reply, bool &handled) override;
    void OnGetMaxValue(const QString &command, const QString &reply, bool &handled) override;
    virtual void OnGetAdcRef(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetAdcDrop(const QString &command, const QString &reply, bool &handled);
    virtual void OnMode(const QString &command, const QString &reply, bool &handled);

    void cbInterpolChange();
    void acCalibrateCorrectionExecute();
    void acCalibrateCorrectionUpdate();

    bool Linear() const;

private:
    double LimitOf(const char *handler, const QString &command, const QString &reply, double modelValue);
    void QueryLimitsAndRates();

    BlockAverager m_averager;
    int m_confirmedMode = 0;
    bool m_modeAnswered = false;
};
