#pragma once
// The base of the windows whose sensor streams packed decimal numbers: the stream parser,
// the window's value range with its automatic limits and the rule that keeps new values in
// view, the state of block averaging, the big readout window and the keys this base keeps
// in the settings section and in a work's scenario.
#include "measure/MeasureMDIFM.h"
#include "measure/PackedDecimalParser.h"

class QToolButton;
class TfmData;
class XYPlot;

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
    // The plot whose bottom and left axes show the window's X and Y range, where the window
    // has one that does.
    XYPlot *RangePlot = nullptr;

    // Channel the stream's numbers now belong to (kept from block to block).
    int CurrentChannel() const { return m_parser.CurrentChannel(); }

    // --- Operations this base adds ------------------------------------------------------
    // Stores the range, and shows it on RangePlot when there is one.
    void SetXRange(double min, double max) override;
    // Stores the range; RangePlot shows it, windows with another value axis set that too.
    virtual void SetYRange(double min, double max);
    // A MIN_VALUE=?/MAX_VALUE=? reply, trimmed and with either separator, as the lower or
    // upper limit, then the range set again; a reply that is no number raises the conversion
    // error and leaves the limit.
    void TakeLimitReply(const QString &reply, bool isMax);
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
