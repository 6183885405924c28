#pragma once
// The decimal-stream window of sensors that keep calibration tables in their own memory:
// a base table "B" and a user table "U". The window chooses the sensor's active table,
// edits a table in the editor and writes it back, and sets how the sensor converts: linear,
// spline, raw ADC, or raw ADC converted by the program through the active table, which it
// then reads into CalibrationTable.
#include "measure/AdaptiveBlocks.h"
#include "measure/CalibrateFM.h"
#include "measure/CalibrationTable.h"
#include "measure/DatMeasureMDIFM.h"

#include <memory>
#include <optional>
#include <vector>

class QTimer;
class WindowTimer;
class tSensorTableEditing;

class TfmDatCMeasureMDI : public TfmDatMeasureMDI, public tCalibrationWriter
{
    Q_OBJECT
public:
    explicit TfmDatCMeasureMDI(QWidget *parent = nullptr);
    ~TfmDatCMeasureMDI() override;

    // Interpolation modes, the items of cbInterpol.
    enum InterpolMode { Linear = 0, Spline = 1, Adc = 2, AdcCalibrated = 3 };

    TfmCalibrate *Editor = nullptr; // while an edit is under way
    QChar TableLetter = QLatin1Char('B');
    double AdcRef = 3.3;
    double AdcDrop = 4096.0;
    double Deflection = 1.0;
    int PacketCount = 1;
    double Timeout = 0.02;
    tCalibrationTable CalibrationTable;
    double TableMin = 0;
    double TableMax = 0;

    QToolBar *tlbCalibrate = nullptr;
    QActionGroup *alCalibrate = nullptr;
    QAction *acCalibrateTable = nullptr;
    QAction *acTableBase = nullptr;
    QAction *acTableUser = nullptr;
    QComboBox *cbInterpol = nullptr;
    QTimer *tmCalibrate = nullptr; // 250 ms: the live ADC reading for the editor

    // --- Reply handlers, in slot order after those of the base ---------------------------
    virtual void OnGetAdcRef(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetAdcDrop(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetLength(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetRaw(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetTable(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetPoint(const QString &command, const QString &reply, bool &handled);
    virtual void OnMode(const QString &command, const QString &reply, bool &handled);
    virtual void OnSetTable(const QString &command, const QString &reply, bool &handled);
    void OnGetMinValue(const QString &command, const QString &reply, bool &handled) override;
    void OnGetMaxValue(const QString &command, const QString &reply, bool &handled) override;

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    void InitExperiment(const tMySensor &sensor) override;
    void OnReply(const QString &command, const QString &reply, bool showErrors) override;

    // Switch the sensor's active table ("TABLE=U" / "TABLE=B", then its range).
    virtual void acTableUserExecute();
    virtual void acTableBaseExecute();
    void acCalibrateTableExecute();
    // Applies the mode of cbInterpol. Mode 3 reads the active table into the program; when
    // that fails (no answer, a broken table, fewer than two points) the user is told and
    // the window goes back to mode 0. Returns whether the chosen mode is in force.
    virtual bool cbInterpolChange();
    void tmCalibrateTimer();

    // Writes the editor's table into the open sensor table (the editor's OK).
    bool WriteEditedTable(TfmCalibrate &editor) override;

    // Seconds per sample at the window's period.
    double SampleSeconds() const { return Period * 0.000001; }
    // The longest block the program-side averaging can hold at the window's period.
    double MaxTimeout() const { return tAdaptiveBlocks::Capacity * SampleSeconds(); }

protected:
    // A MIN_VALUE=?/MAX_VALUE=? reply: shown in the calibration editor while one is open, and
    // its number unless the editor's live reading runs (then the window keeps its range).
    std::optional<double> LimitOfReply(const QString &reply, bool isMax);
    // Reads the editor's table from the sensor (the table stays open).
    void ReadIntoEditor();
    // Selects the cbInterpol item of a one-letter MODE reply ("L", "S", "A"); other replies
    // leave it. No signal: the sensor's state is shown, not chosen by the user.
    void ShowModeReply(const QString &reply);

private:
    bool ReadProgramTable(QString &error);
    void BackToSensorConversion();
    void SetTableChecked(QChar letter);
    // Gives the suspended actions back a second after a table read; until then no user
    // input reaches the program.
    void ResumeActionsLater();

    std::unique_ptr<tSensorTableEditing> m_table; // the sensor-table protocol of the editor
    std::vector<WindowTimer *> m_pendingResumes;  // pauses after table reads not yet over
};
