#pragma once
// The single gate sensor G347: one two-state input plotted over time, with the signal view
// ("N" or "P") kept in the sensor. At the fast periods a stream byte packs three samples.
#include "measure/BinMeasureMDIFM.h"
#include "sensors/gates/StepSeries.h"

class LineMarker;
class QLabel;
class QPushButton;
class QToolButton;
class XYLine;
class XYPlot;

class TfmG347 : public TfmBinMeasureMDI
{
    Q_OBJECT
public:
    explicit TfmG347(QWidget *parent = nullptr);

    XYPlot *Plot0 = nullptr;
    XYLine *Line0 = nullptr;
    LineMarker *LineMarker0 = nullptr;
    LineMarker *StaticMarker0 = nullptr;
    QLabel *lbX0 = nullptr;
    QToolButton *sbSignal = nullptr;
    QPushButton *bb0 = nullptr;

    void ParseData(const QByteArray &bytes) override;
    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void GetDataAsText(QStringList &lines) override;
    void SetXRange(double min, double max) override;
    virtual void OnView(const QString &command, const QString &reply, bool &handled);

    void Plot0MouseUp(Qt::MouseButton button, int x);
    void bb0Click();
    void Plot0DblClick();
    void lbX0DblClick();
    void FormResize();
    void sbSignalClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hideMarker(LineMarker *marker);
    QString BottomCaption() const;

    StepSeries m_steps{StepSeries::Start::FirstDoubledAtZero};
};
