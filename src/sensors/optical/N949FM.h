#pragma once
// The three-colour optical sensor N949: red, green and blue light at once on three
// sub-channels, one line each, shown as optical density D or as the absorption coefficient
// A = 0.676 D. The sensor is asked whether it is ready before a start (when dated
// 28.09.2018 or later), and its set-up button asks the main window to tune it.
#include "sensors/optical/StreamPlotWindow.h"

class QComboBox;

// The factor between the shown quantity and the sensor's optical density.
double OpticalFactorOf(int typeEntry); // 1 for D (entry 0), 0.676 for A (entry 1)
// The multiplier that takes the shown values to the quantity of a newly chosen entry.
double OpticalSwitchMultiplier(int newTypeEntry);

class TfmN949 : public tStreamPlotWindow
{
    Q_OBJECT
public:
    explicit TfmN949(QWidget *parent = nullptr);

    XYLine *Line1 = nullptr;
    XYLine *Line2 = nullptr;
    QPushButton *bbSetup = nullptr; // "&Настройка"
    QComboBox *cbType = nullptr;    // "Опт. плотность", "Коэф. поглощения"
    double Factor = 1.0;

    // The quantity letter and the colour tag, e.g. "D[кр]".
    QString LineName(int line) const;

    void AddData(const std::vector<double> &values, quint8 channel) override;
    void GetDataAsText(QStringList &lines) override;
    bool IsReady() override;
    void StartMeasure() override;
    void StopMeasure() override;
    void SyncStaticMarker(LineMarker *marker) override;
    void SyncLineMarker(LineMarker *marker) override;
    virtual void OnReady(const QString &command, const QString &reply, bool &handled);
    void cbTypeChange();
    void bbSetupClick();
    void Plot0MouseUp(Qt::MouseButton button, int x, int y) override;
    void bb0Click() override;

private:
    XYLine *LineOf(int line) const;
    QString ValuesText(int index) const;
    void PlaceLineMarker(int index, bool broadcast);

    int m_shownType = 0; // the entry of cbType the values are in
};
