#pragma once
// The base of the windows whose sensor streams packed decimal numbers: the stream parser,
// the window's value range with its automatic limits and the rule that keeps new values in
// view, the state of block averaging, the big readout window and the keys this base keeps
// in the settings section and in a work's scenario.
#include "measure/MeasureMDIFM.h"
#include "measure/PackedDecimalParser.h"

class QToolButton;
class TfmData;

class TfmDatMeasureMDI : public TfmMeasureMDI
{
    Q_OBJECT
public:
    explicit TfmDatMeasureMDI(QWidget *parent = nullptr);
    ~TfmDatMeasureMDI() override;

    bool AutoMinY = false; // checked state of acFixMinY
    bool AutoMaxY = false; // checked state of acFixMaxY
    double MaxY = 100;
    double MinY = 0;
    TfmData *ReadoutWindow = nullptr; // made on the first click of sbShow
    double AverageSum = 0;            // sum of the current averaging block
    int AverageCountdown = 1;         // samples still missing from it

    QActionGroup *alYAxis = nullptr;
    QAction *acFixMinY = nullptr;
    QAction *acChangeYLimits = nullptr;
    QAction *acFixMaxY = nullptr;
    QToolButton *sbShow = nullptr;

    // Channel the stream's numbers now belong to (kept from block to block).
    int CurrentChannel() const { return m_parser.CurrentChannel(); }

    // --- Operations this base adds ------------------------------------------------------
    // Stores the range; windows with a value axis set it as well.
    virtual void SetYRange(double min, double max);
    // Moves or widens the series' value axis so that y is in view.
    virtual void FitYAxis(XYLine *series, double y);
    // Copies the status text, one tab-separated value per line, into the big readout when
    // it is shown.
    virtual void UpdateReadout();

    void ParseData(const QByteArray &bytes) override;
    void Init() override;
    void SaveSettings() override;
    // Refuses an averaging count that is not a whole number of at least 1: such a count
    // would never complete a block, so the window would show nothing.
    void StartMeasure() override;
    void StopMeasure() override;
    void InitExperiment(const tMySensor &sensor) override;
    void SaveExperiment(IniFile &ini, const QString &section) override;

    // The averaging count of edAVG; throws with the user's message when it is not a whole
    // number of at least 1.
    int AveragingCount() const;

    void acFixMinYExecute();
    void acFixMaxYExecute();
    void acChangeYLimitsExecute();
    void sbShowClick();

private:
    PackedDecimalParser m_parser;
    PackedDecimalParser::Output m_block;
};
